#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>
#include <memory>
#include <string>

#include "engine/AnimationDriver.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "render/PresentedSurface.h"
#include "render/RasterSurface.h"
#include "render/RecordingSurface.h"
#include "rules/RuleTable.h"
#include "settings/MemoryStore.h"

namespace pellex::test {
namespace {

// Counts outlines and raises the stop flag at the given one, as input seen
// in the middle of a tick would.
class FlagRaisingSurface final : public Surface {
public:
    FlagRaisingSurface(std::atomic<bool>& flag, int raiseAt) : flag_(flag), raiseAt_(raiseAt) {}
    void DrawCircleOutline(float, float, float, Color, const DrawStyle&) override
    {
        if (++outlines_ == raiseAt_) flag_.store(true, std::memory_order_relaxed);
    }
    void Clear(Color) override {}
    int outlines_ = 0;

private:
    std::atomic<bool>& flag_;
    int raiseAt_;
};

Settings SettingsFor(std::string_view rule, const std::string& speed)
{
    MemoryStore backend;
    for (const auto& [key, text] : {std::pair<std::string, std::string>{"Init", "Initialized"},
                                    {"Rule", std::string(rule)}, {"Speed", speed}, {"Number", "20"},
                                    {"Diameter", "50"}, {"LineWidth", "5"}, {"OverDraw", "0"}}) {
        backend.Set(key, text);
    }
    SettingsStore store(backend);
    return LoadSettings(store);
}

class CutTickTest : public ::testing::TestWithParam<Rule> {};

// An attached flag that never rises changes nothing: the same outlines, the
// same state, tick after tick, periodic changes included.
TEST_P(CutTickTest, AFlagThatStaysDownChangesNothing)
{
    const Settings settings = SettingsFor(GetParam().name, "20");
    NullSurface blankA, blankB;
    RecordingSurface plain(blankA), watched(blankB);
    AnimationDriver a(plain, std::make_unique<Mt19937Random>(99), 50);
    AnimationDriver b(watched, std::make_unique<Mt19937Random>(99), 50);
    std::atomic<bool> flag{false};
    b.CutTicksShortOn(flag);
    a.Start(settings, 640, 480);
    b.Start(settings, 640, 480);
    for (int tick = 0; tick < 120; ++tick) {
        a.RunStep();
        b.RunStep();
    }
    EXPECT_EQ(plain.Ops(), watched.Ops());
    EXPECT_EQ(a.State().PosX, b.State().PosX);
    EXPECT_EQ(a.State().VelY, b.State().VelY);
    EXPECT_EQ(a.State().CircleColor, b.State().CircleColor);
}

// Raised in the middle of a tick that would run 32767 steps, the flag ends
// it after the sweep under way; raised before, the tick draws nothing.
TEST_P(CutTickTest, ARaisedFlagEndsTheTickWithinOneSweep)
{
    const Settings settings = SettingsFor(GetParam().name, "32767");
    for (const int raiseAt : {1, 7, 300}) {
        std::atomic<bool> flag{false};
        FlagRaisingSurface surface(flag, raiseAt);
        AnimationDriver driver(surface, std::make_unique<Mt19937Random>(5), 0);
        driver.CutTicksShortOn(flag);
        driver.Start(settings, 1024, 768);
        driver.RunStep();
        // A sweep erases and draws every circle in play once (OverDraw 0).
        EXPECT_GE(surface.outlines_, raiseAt);
        EXPECT_LE(surface.outlines_, raiseAt + 2 * kMaxCircles) << "raised at outline " << raiseAt;
        EXPECT_EQ(driver.State().StepCount, 0);

        surface.outlines_ = 0;
        driver.RunStep();
        EXPECT_EQ(surface.outlines_, 0) << "a tick ran with the flag up";
    }
}

// Passes outlines on to the saver's surface and raises the flag at one of them.
class FlagRaisingForwarder final : public Surface {
public:
    FlagRaisingForwarder(Surface& target, std::atomic<bool>& flag, int raiseAt)
        : target_(target), flag_(flag), raiseAt_(raiseAt)
    {
    }
    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        target_.DrawCircleOutline(x, y, radius, color, style);
        if (++outlines_ == raiseAt_) flag_.store(true, std::memory_order_relaxed);
    }
    void Clear(Color color) override { target_.Clear(color); }
    void Flush() override { target_.Flush(); }

private:
    Surface& target_;
    std::atomic<bool>& flag_;
    int raiseAt_;
    int outlines_ = 0;
};

// The saver's surface leaves a cut tick's outlines undrawn (it is not
// shown); should the animation go on, the next tick draws them first, so the
// frame is that of every outline in order.
TEST_P(CutTickTest, ACutTickIsDrawnOnlyWithTheNextOne)
{
    const Settings settings = SettingsFor(GetParam().name, "20");
    PresentedSurface saver(320, 240);
    RecordingSurface recorded(saver);
    std::atomic<bool> flag{false};
    FlagRaisingForwarder surface(recorded, flag, 30);
    AnimationDriver driver(surface, std::make_unique<Mt19937Random>(8), 0);
    driver.CutTicksShortOn(flag);
    driver.Start(settings, 320, 240);
    saver.Changes().Take();
    const std::vector<std::uint32_t> before(saver.Raster().Pixels(), saver.Raster().Pixels() + 320 * 240);
    driver.RunStep();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), saver.Raster().Pixels()));
    EXPECT_TRUE(saver.Changes().Take().empty());

    flag.store(false);
    driver.RunStep();
    RasterSurface replay(320, 240);
    for (const DrawOp& op : recorded.Ops()) {
        if (op.kind == DrawOp::Kind::Clear) {
            replay.Clear(driver.State().Style.BackColor);
        } else {
            replay.DrawCircleOutline(op.x, op.y, op.radius, op.color, driver.State().Style);
        }
    }
    EXPECT_TRUE(std::equal(replay.Pixels(), replay.Pixels() + 320 * 240, saver.Raster().Pixels()));
}

INSTANTIATE_TEST_SUITE_P(EveryRule, CutTickTest, ::testing::ValuesIn(Rules().begin(), Rules().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellex::test
