#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/MouseRule.h"

namespace pellex::test {
namespace {

struct MouseCase {
    const char* name;
    std::optional<PointerPosition> first;  // known to the display from the start
    std::vector<PointerPosition> moves;
    int endsAt;  // index of the move that ends the saver; -1: none does
};

TEST(MouseRule, OnlyAMoveLeavingTheFirstPositionInBothCoordinatesEnds)
{
    const std::vector<MouseCase> cases = {
        {"the first move only records", std::nullopt, {{10, 20}}, -1},
        {"both changed from the first", std::nullopt, {{10, 20}, {11, 21}}, 1},
        {"x alone", std::nullopt, {{10, 20}, {50, 20}, {90, 20}}, -1},
        {"y alone", std::nullopt, {{10, 20}, {10, 60}}, -1},
        {"back to the first position", std::nullopt, {{10, 20}, {10, 25}, {10, 20}}, -1},
        // The record is never updated: an L-shaped path ends it on its second leg.
        {"along one axis, then the other", std::nullopt, {{10, 20}, {40, 20}, {40, 30}}, 2},
        {"a known first position: the first move counts", PointerPosition{10, 20}, {{11, 21}}, 0},
        {"a known first position: along one axis", PointerPosition{10, 20}, {{10, 80}, {30, 20}}, -1},
        {"fractions count", std::nullopt, {{10.5f, 20.25f}, {10.75f, 20.5f}}, 1},
    };
    for (const MouseCase& c : cases) {
        MouseRecord record(c.first);
        int endedAt = -1;
        for (int i = 0; i < static_cast<int>(c.moves.size()) && endedAt < 0; ++i) {
            if (MouseMoveEndsSaver(record, c.moves[i].x, c.moves[i].y)) endedAt = i;
        }
        EXPECT_EQ(endedAt, c.endsAt) << c.name;
    }
}

}  // namespace
}  // namespace pellex::test
