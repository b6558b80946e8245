#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AnimationDriver.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "rules/RuleTable.h"
#include "settings/MemoryStore.h"

namespace pellex::test {
namespace {

// Settings inside the domain the settings dialog lets through.
struct RunSettings {
    int lineWidth;
    double diameter;
    int speed, number;
    int rStep, gStep, bStep;
    int changeAngle, changeMode, drawMode, overDraw;
    int screenW, screenH;
};

std::string Describe(const RunSettings& r)
{
    std::ostringstream out;
    out << "LineWidth " << r.lineWidth << ", Diameter " << r.diameter << ", Speed " << r.speed << ", Number "
        << r.number << ", steps " << r.rStep << "/" << r.gStep << "/" << r.bStep << ", ChangeAngle "
        << r.changeAngle << ", ChangeMode " << r.changeMode << ", OverDraw " << r.overDraw << ", screen "
        << r.screenW << "x" << r.screenH;
    return out.str();
}

RunSettings RandomSettings(std::uint32_t seed)
{
    std::mt19937 g(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(g); };
    // Tall screens give sight radii beyond 16 bits; small ones crowd big circles.
    constexpr int kScreens[][2] = {{1024, 768}, {1920, 1080}, {320, 200}, {800, 12000}, {3840, 2160}};
    RunSettings r{};
    r.lineWidth = pick(1, 500);
    // Whole and fractional diameters, biased towards the usual small ones.
    r.diameter = pick(0, 1) ? pick(1, 500) : pick(100, 6000) / 100.0;
    r.speed = pick(1, 200);
    r.number = pick(1, 20);
    r.rStep = pick(0, 5000);
    r.gStep = pick(0, 5000);
    r.bStep = pick(0, 5000);
    r.changeAngle = pick(0, 1);
    r.changeMode = pick(1, 4);
    r.drawMode = pick(1, 2);
    r.overDraw = pick(0, 1);
    const auto& screen = kScreens[pick(0, 4)];
    r.screenW = screen[0];
    r.screenH = screen[1];
    return r;
}

// The corners most likely to break the numbers: the largest circles on a
// small screen with the widest pen, the smallest circles on a large screen.
RunSettings ExtremeSettings(std::uint32_t seed)
{
    switch (seed % 3) {
        case 0: return {500, 500.0, 200, 20, 11, 1300, 4999, 1, 1, 1, 0, 320, 240};
        case 1: return {1, 1.0, 200, 20, 11, 1300, 4999, 1, 4, 2, 1, 3840, 2160};
        default: return {500, 500.0, 200, 1, 11, 1300, 4999, 0, 2, 1, 0, 1024, 768};
    }
}

struct LongRunCase {
    const char* rule;
    std::uint32_t seed;
    bool extreme;
};

void PrintTo(const LongRunCase& k, std::ostream* out)
{
    *out << k.rule << (k.extreme ? " extreme " : " random ") << k.seed;
}

class LongRun : public ::testing::TestWithParam<LongRunCase> {};

// The saver's own path through the animation driver for 10,000 ticks with
// the 8-second change every 500: no value of the state may become infinite
// or NaN, and every tick ends. No circle may run away from the screen either,
// but for the schools: fish larger than the screen have nowhere to be, and
// their walls only steer, so they are held to finite values alone.
TEST_P(LongRun, StateStaysFiniteAndNearTheScreen)
{
    const LongRunCase k = GetParam();
    const RunSettings r = k.extreme ? ExtremeSettings(k.seed) : RandomSettings(k.seed);
    SCOPED_TRACE(Describe(r));

    MemoryStore backend;
    SettingsStore store(backend);
    store.WriteSetting("Init", "Initialized");
    for (const auto& [key, value] :
         {std::pair<const char*, std::string>{"LineWidth", std::to_string(r.lineWidth)},
          {"Diameter", std::to_string(r.diameter)}, {"Speed", std::to_string(r.speed)},
          {"Number", std::to_string(r.number)}, {"Rule", k.rule}, {"RStep", std::to_string(r.rStep)},
          {"GStep", std::to_string(r.gStep)}, {"BStep", std::to_string(r.bStep)},
          {"OverDraw", std::to_string(r.overDraw)}, {"ChangeAngle", std::to_string(r.changeAngle)},
          {"DrawMode", std::to_string(r.drawMode)}, {"ChangeMode", std::to_string(r.changeMode)}}) {
        store.WriteSetting(key, value);
    }

    NullSurface surface;
    AnimationDriver animation(surface, std::make_unique<Mt19937Random>(k.seed), 500);
    animation.Start(LoadSettings(store), r.screenW, r.screenH);
    const SaverState& s = animation.State();
    ASSERT_EQ(s.RuleNo, RuleNamed(k.rule).number);

    // Generous: a circle may overshoot an edge by about one step, and no step
    // is longer than the screen or the circle size allows.
    const bool school = k.rule == std::string("Fish") || k.rule == std::string("Fish2");
    const float reach = school ? std::numeric_limits<float>::max()
                               : 2.0f * static_cast<float>(std::max({r.screenW, r.screenH, static_cast<int>(r.diameter)}));
    for (int tick = 1; tick <= 10000; ++tick) {
        animation.RunStep();
        for (int i = 1; i <= kMaxCircles; ++i) {
            const float values[] = {s.PosX[i], s.PosY[i], s.VelX[i], s.VelY[i], s.PhaseR[i], s.PhaseG[i], s.PhaseB[i]};
            for (float v : values) {
                ASSERT_TRUE(std::isfinite(v)) << "tick " << tick << ", circle " << i;
                ASSERT_LE(std::fabs(v), reach) << "tick " << tick << ", circle " << i;
            }
        }
        ASSERT_EQ(s.StepCount, 0);
    }
}

std::vector<LongRunCase> AllRuns()
{
    std::vector<LongRunCase> runs;
    for (const Rule& rule : Rules()) {
        for (std::uint32_t seed : {11u, 22u, 33u}) {
            runs.push_back({rule.name.data(), seed, false});
            runs.push_back({rule.name.data(), seed, true});
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Rules, LongRun, ::testing::ValuesIn(AllRuns()), [](const auto& info) {
    return std::string(info.param.rule) + (info.param.extreme ? "Extreme" : "Random") +
           std::to_string(info.param.seed);
});

}  // namespace
}  // namespace pellex::test
