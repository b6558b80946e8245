#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/DirtyTiles.h"

namespace pellex::test {
namespace {

constexpr int T = DirtyTiles::kTileSize;

constexpr PixelRect R(int x, int y, int width, int height) { return PixelRect::FromSize(x, y, width, height); }

// Each pixel of a width x height screen: how many of `rects` cover it.
std::vector<int> Coverage(const std::vector<PixelRect>& rects, int width, int height)
{
    std::vector<int> count(std::size_t(width) * height, 0);
    for (const PixelRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) ++count[std::size_t(y) * width + x];
        }
    }
    return count;
}

// The pixels of every tile a mark touches, each once.
std::vector<int> TilesOf(const std::vector<PixelRect>& marks, int width, int height)
{
    std::vector<int> count(std::size_t(width) * height, 0);
    for (const PixelRect& m : marks) {
        const int left = std::max(m.left, 0), top = std::max(m.top, 0);
        const int right = std::min(m.right, width), bottom = std::min(m.bottom, height);
        if (left >= right || top >= bottom) continue;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int tileX = x / T * T, tileY = y / T * T;
                if (tileX < right && left < tileX + T && tileY < bottom && top < tileY + T) {
                    count[std::size_t(y) * width + x] = 1;
                }
            }
        }
    }
    return count;
}

struct Case {
    const char* name;
    std::vector<PixelRect> marks;
    std::vector<PixelRect> expected;
};

TEST(DirtyTiles, GivesRunsOfMarkedTilesRowByRow)
{
    // A 40 x 40 screen: tiles of 16, the last row and column 8 pixels wide.
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"inside one tile", {{3, 4, 5, 6}}, {R(0, 0, T, T)}},
        {"across a tile edge", {{15, 15, 17, 17}}, {R(0, 0, 32, 16), R(0, 16, 32, 16)}},
        {"the partial tiles at the edges", {{35, 35, 40, 40}}, {R(32, 32, 8, 8)}},
        {"partly off the screen", {{-10, -10, 2, 2}, {38, 0, 90, 1}}, {R(0, 0, 16, 16), R(32, 0, 8, 16)}},
        {"wholly off the screen or empty", {{-9, -9, 0, 0}, {40, 0, 50, 5}, {5, 5, 5, 9}}, {}},
        {"two spots in a row, then one joining them",
         {{0, 0, 1, 1}, {33, 0, 34, 1}, {20, 20, 21, 21}},
         {R(0, 0, 16, 16), R(32, 0, 8, 16), R(16, 16, 16, 16)}},
        {"overlapping marks", {{0, 0, 20, 2}, {10, 0, 40, 2}}, {R(0, 0, 40, 16)}},
    };
    for (const Case& c : cases) {
        DirtyTiles tiles(40, 40);
        for (const PixelRect& m : c.marks) tiles.Mark(m);
        EXPECT_EQ(tiles.Take(), c.expected) << c.name;
        EXPECT_TRUE(tiles.Take().empty()) << c.name << ": a take clears the marks";
    }
}

TEST(DirtyTiles, MarksAfterATakeStartAfresh)
{
    DirtyTiles tiles(64, 64);
    std::vector<PixelRect> rects{R(1, 1, 1, 1)};  // stale contents are replaced
    tiles.Mark({0, 0, 64, 64});
    tiles.TakeInto(rects);
    ASSERT_EQ(rects.size(), 4u);
    tiles.Mark({40, 50, 41, 51});
    tiles.TakeInto(rects);
    EXPECT_EQ(rects, std::vector<PixelRect>{R(32, 48, 16, 16)});
}

// Random marks on a screen whose size is no multiple of the tile: the rows
// cover the touched tiles exactly once, and so do the stacked rectangles,
// in no more requests.
TEST(DirtyTiles, RowsAndStackedRectanglesCoverExactlyTheTouchedTiles)
{
    constexpr int W = 203, H = 141;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(-20, W + 20), y(-20, H + 20), size(0, 40);
    DirtyTiles tiles(W, H);
    std::vector<PixelRect> rows, merged;
    std::vector<std::size_t> scratch;
    for (int round = 0; round < 200; ++round) {
        std::vector<PixelRect> marks(std::size_t(round % 7));
        for (PixelRect& m : marks) {
            m.left = x(rng), m.top = y(rng);
            m.right = m.left + size(rng), m.bottom = m.top + size(rng);
            tiles.Mark(m);
        }
        tiles.TakeInto(rows);
        MergeStacked(rows, merged, scratch);
        const std::vector<int> expected = TilesOf(marks, W, H);
        ASSERT_EQ(Coverage(rows, W, H), expected) << "round " << round;
        ASSERT_EQ(Coverage(merged, W, H), expected) << "round " << round;
        ASSERT_LE(merged.size(), rows.size());
    }
}

TEST(MergeStacked, JoinsOnlyTouchingRectanglesOfTheSameColumns)
{
    const std::vector<PixelRect> banded = {
        R(0, 0, 32, 16), R(64, 0, 16, 16),    // band 0
        R(0, 16, 32, 16), R(64, 16, 32, 16),  // band 1: the first continues, the second is wider
        R(0, 32, 32, 8),                          // band 2: continues the first again
        R(0, 48, 32, 16),                         // band 3: a gap above it
    };
    std::vector<PixelRect> merged;
    std::vector<std::size_t> scratch;
    MergeStacked(banded, merged, scratch);
    EXPECT_EQ(merged, (std::vector<PixelRect>{R(0, 0, 32, 40), R(64, 0, 16, 16), R(64, 16, 32, 16),
                                          R(0, 48, 32, 16)}));
}

}  // namespace
}  // namespace pellex::test
