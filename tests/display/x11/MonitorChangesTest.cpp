#include "display/x11/MonitorChanges.h"

#include <vector>

#include <gtest/gtest.h>

namespace pellex {
namespace {

MonitorPlace At(std::uint32_t id, int x, int y, int w, int h) { return {id, PixelRect::FromSize(x, y, w, h)}; }

TEST(MonitorChanges, SortsEachMonitorIntoWhatHappenedToIt)
{
    using List = std::vector<MonitorPlace>;
    struct Case {
        const char* name;
        List before, after;
        List added, removed, resized, moved;
    } cases[] = {
        {"nothing changed", {At(1, 0, 0, 1920, 1080)}, {At(1, 0, 0, 1920, 1080)}, {}, {}, {}, {}},
        {"the order alone changed",
         {At(1, 0, 0, 800, 600), At(2, 800, 0, 800, 600)},
         {At(2, 800, 0, 800, 600), At(1, 0, 0, 800, 600)},
         {}, {}, {}, {}},
        {"one comes", {At(1, 0, 0, 800, 600)}, {At(1, 0, 0, 800, 600), At(2, 800, 0, 800, 600)},
         {At(2, 800, 0, 800, 600)}, {}, {}, {}},
        {"one goes", {At(1, 0, 0, 800, 600), At(2, 800, 0, 800, 600)}, {At(1, 0, 0, 800, 600)},
         {}, {At(2, 800, 0, 800, 600)}, {}, {}},
        {"every one goes", {At(1, 0, 0, 800, 600)}, {}, {}, {At(1, 0, 0, 800, 600)}, {}, {}},
        // A new width only, a new height only, and a new size at a new place
        // all start the animation afresh.
        {"narrower", {At(1, 0, 0, 1920, 1080)}, {At(1, 0, 0, 1000, 1080)}, {}, {}, {At(1, 0, 0, 1000, 1080)}, {}},
        {"taller", {At(1, 0, 0, 1920, 1080)}, {At(1, 0, 0, 1920, 1200)}, {}, {}, {At(1, 0, 0, 1920, 1200)}, {}},
        {"resized and moved", {At(1, 0, 0, 800, 600)}, {At(1, 10, 0, 1024, 768)}, {}, {}, {At(1, 10, 0, 1024, 768)}, {}},
        // The same size elsewhere keeps its animation.
        {"moved", {At(1, 1920, 0, 800, 600)}, {At(1, 0, 0, 800, 600)}, {}, {}, {}, {At(1, 0, 0, 800, 600)}},
        // A monitor replaced by another of the same place is a new one.
        {"replaced", {At(1, 0, 0, 800, 600)}, {At(7, 0, 0, 800, 600)}, {At(7, 0, 0, 800, 600)},
         {At(1, 0, 0, 800, 600)}, {}, {}},
    };
    for (const Case& c : cases) {
        const MonitorChanges changes = CompareMonitors(c.before, c.after);
        EXPECT_EQ(changes.added, c.added) << c.name;
        EXPECT_EQ(changes.removed, c.removed) << c.name;
        EXPECT_EQ(changes.resized, c.resized) << c.name;
        EXPECT_EQ(changes.moved, c.moved) << c.name;
    }
}

}  // namespace
}  // namespace pellex
