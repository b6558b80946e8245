#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "engine/FrameDriver.h"
#include "rules/RuleTable.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"
#include "settings/SettingsStore.h"

namespace pellex::test {
namespace {

// Settings inside the domain the settings dialog lets through, and a screen
// of a few thousand pixels at most.
struct RunSettings {
    int lineWidth;
    double diameter;
    int speed, number;
    int changeAngle, changeMode, drawMode, overDraw;
    int screenW, screenH;
};

std::string Describe(const RunSettings& r)
{
    std::ostringstream out;
    out << "LineWidth " << r.lineWidth << ", Diameter " << r.diameter << ", Speed " << r.speed << ", Number "
        << r.number << ", ChangeAngle " << r.changeAngle << ", ChangeMode " << r.changeMode << ", OverDraw "
        << r.overDraw << ", screen " << r.screenW << "x" << r.screenH;
    return out.str();
}

RunSettings RandomSettings(std::uint32_t seed)
{
    std::mt19937 g(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(g); };
    RunSettings r{};
    r.lineWidth = pick(1, 500);
    r.diameter = pick(2, 1000) / 2.0;  // 1..500 in halves
    r.speed = pick(1, 200);
    r.number = pick(1, 20);
    r.changeAngle = pick(0, 1);
    r.changeMode = pick(1, 4);
    r.drawMode = pick(1, 2);
    r.overDraw = pick(0, 1);
    r.screenW = pick(320, 3840);
    r.screenH = pick(240, 2160);
    return r;
}

struct LongRunCase {
    const char* rule;
    std::uint32_t seed;
    bool extreme;  // settings at the ends of the domain, chosen by seed
};

void PrintTo(const LongRunCase& k, std::ostream* out)
{
    *out << k.rule << (k.extreme ? " extreme " : " random ") << k.seed;
}

// The corners most likely to break the numbers: the largest circles on a
// small screen with the widest pen, the smallest circles on a large screen.
RunSettings ExtremeSettings(std::uint32_t seed)
{
    switch (seed % 3) {
        case 0: return {500, 500.0, 200, 20, 1, 1, 1, 0, 320, 240};
        case 1: return {1, 1.0, 200, 20, 1, 4, 2, 1, 3840, 2160};
        default: return {500, 500.0, 200, 1, 0, 2, 1, 0, 1024, 768};
    }
}

class LongRunA : public ::testing::TestWithParam<LongRunCase> {};

// The saver's own path for 10,000 ticks with the 8-second event every 500
// ticks: no value of the state may become infinite or NaN, and no circle may
// run away from the screen.
TEST_P(LongRunA, StateStaysFiniteAndNearTheScreen)
{
    const LongRunCase k = GetParam();
    const RunSettings r = k.extreme ? ExtremeSettings(k.seed) : RandomSettings(k.seed);
    SCOPED_TRACE(Describe(r));

    MemoryStore backend;
    SettingsStore store(backend);
    store.WriteSetting("Init", "Initialized");
    store.WriteSetting("LineWidth", std::to_string(r.lineWidth));
    store.WriteSetting("Diameter", std::to_string(r.diameter));
    store.WriteSetting("Speed", std::to_string(r.speed));
    store.WriteSetting("Number", std::to_string(r.number));
    store.WriteSetting("Rule", k.rule);
    store.WriteSetting("RStep", "11");
    store.WriteSetting("GStep", "1300");
    store.WriteSetting("BStep", "4999");
    store.WriteSetting("OverDraw", std::to_string(r.overDraw));
    store.WriteSetting("ChangeAngle", std::to_string(r.changeAngle));
    store.WriteSetting("DrawMode", std::to_string(r.drawMode));
    store.WriteSetting("ChangeMode", std::to_string(r.changeMode));

    SaverState s;
    NullSurface window;
    Mt19937Random random(k.seed);
    SaverContext c{s, window, random};
    RunStartup(c, LoadSettings(store), r.screenW, r.screenH);
    ASSERT_EQ(s.RuleNo, RuleNamed(k.rule).number);

    // Generous: a circle may overshoot an edge by about one step, and no step
    // is longer than the screen or the circle size allows.
    const float reach = 2.0f * static_cast<float>(std::max({r.screenW, r.screenH, static_cast<int>(r.diameter)}));
    for (int tick = 1; tick <= 10000; ++tick) {
        FrameTick(c);
        if (tick % 500 == 0) PeriodicChange(c);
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
    for (const char* rule : {"Bound", "Gravitation", "Chase", "Explosion"}) {
        for (std::uint32_t seed : {11u, 22u, 33u}) {
            runs.push_back({rule, seed, false});
            runs.push_back({rule, seed, true});
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Rules, LongRunA, ::testing::ValuesIn(AllRuns()), [](const auto& info) {
    return std::string(info.param.rule) + (info.param.extreme ? "Extreme" : "Random") +
           std::to_string(info.param.seed);
});

}  // namespace
}  // namespace pellex::test
