/*
 * Runs each listed rule through ten segments, each with its own settings, screen and seed. The
 * settings are written to an in-memory store and read back through LoadSettings and RunStartup, so
 * the run starts the way a stored configuration would. After every tick the whole state is
 * scanned, and the first bad cell ends the test for that rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "engine/FrameDriver.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"
#include "settings/SettingsStore.h"

namespace pellex::test {
namespace {

// Long runs of the collision and schooling rules at random valid settings:
// whatever the settings, screen and seed, every value of the state stays
// finite and every tick ends.

constexpr int kSegments = 10;
constexpr int kTicksPerSegment = 1000;
// With 1000 ticks per segment the event comes after ticks 500 and 1000; the second one is followed
// by a scan but by no further tick.
constexpr int kPeriodicEvery = 500;

// The first non-finite float cell of the state, or an empty text.
std::string FirstNonFinite(const SaverState& s)
{
    const std::pair<const char*, const CircleArray<float>*> arrays[] = {
        {"PosX", &s.PosX},     {"PosY", &s.PosY},     {"VelX", &s.VelX},
        {"VelY", &s.VelY},     {"PhaseR", &s.PhaseR}, {"PhaseG", &s.PhaseG},
        {"PhaseB", &s.PhaseB},
    };
    for (const auto& [name, cells] : arrays) {
        // Covers all slots up to kMaxCircles, not just the first Number, so cells of circles that
        // are not in play must be finite as well.
        for (int i = 1; i <= kMaxCircles; ++i) {
            if (!std::isfinite((*cells)[i])) return std::string(name) + "(" + std::to_string(i) + ")";
        }
    }
    return {};
}

struct Screen {
    int w, h;
};

class LongRunB : public ::testing::TestWithParam<const char*> {};

TEST_P(LongRunB, StaysFiniteAtRandomValidSettings)
{
    const std::string rule = GetParam();
    // Seeding from the name gives each rule its own repeatable series of settings. The generator
    // lives outside the segment loop, so segments differ, and adding, removing or reordering a
    // draw changes everything drawn after it. The distribution's results may also differ between
    // standard libraries.
    std::seed_seq seedFromName(rule.begin(), rule.end());
    std::mt19937 pick(seedFromName);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
    // Tall screens give sight radii beyond 16 bits; small ones crowd big circles.
    const Screen screens[] = {{1024, 768}, {1920, 1080}, {320, 200}, {800, 12000}, {3840, 2160}};

    for (int segment = 0; segment < kSegments; ++segment) {
        MemoryStore backend;
        SettingsStore store(backend);
        // Defaults go in first, so a key that is not overwritten below still has a value.
        store.WriteDefaultSettings();
        store.WriteSetting("Rule", rule);
        store.WriteSetting("LineWidth", std::to_string(uniform(1, 500)));
        // Whole and fractional diameters, biased towards the usual small ones.
        const double diameter = uniform(0, 1) ? uniform(1, 500) : uniform(100, 6000) / 100.0;
        store.WriteSetting("Diameter", std::to_string(diameter));
        store.WriteSetting("Speed", std::to_string(uniform(1, 200)));
        store.WriteSetting("Number", std::to_string(uniform(1, 20)));
        store.WriteSetting("RStep", std::to_string(uniform(0, 5000)));
        store.WriteSetting("GStep", std::to_string(uniform(0, 5000)));
        store.WriteSetting("BStep", std::to_string(uniform(0, 5000)));
        store.WriteSetting("OverDraw", std::to_string(uniform(0, 1)));
        store.WriteSetting("ChangeAngle", std::to_string(uniform(0, 1)));
        store.WriteSetting("DrawMode", std::to_string(uniform(1, 2)));
        store.WriteSetting("ChangeMode", std::to_string(uniform(1, 4)));
        // The upper bound is the last index of screens and has to follow its size: a longer list
        // would leave entries unused, a shorter one would be read past its end.
        const Screen screen = screens[uniform(0, 4)];
        const std::uint32_t seed = pick();

        SaverState s;
        NullSurface window;
        Mt19937Random random(seed);
        SaverContext c{s, window, random};
        RunStartup(c, LoadSettings(store), screen.w, screen.h);
        // Built after startup, so a failure message shows Diameter, Speed and Number as the state
        // holds them, not as they were drawn.
        const std::string where = rule + " seed " + std::to_string(seed) + " Diameter " +
                                  std::to_string(s.Diameter) + " Speed " + std::to_string(s.Speed) +
                                  " Number " + std::to_string(s.Number) + " screen " +
                                  std::to_string(screen.w) + "x" + std::to_string(screen.h);
        for (int tick = 1; tick <= kTicksPerSegment; ++tick) {
            FrameTick(c);
            if (tick % kPeriodicEvery == 0) PeriodicChange(c);
            const std::string bad = FirstNonFinite(s);
            ASSERT_TRUE(bad.empty()) << bad << " after tick " << tick << ", " << where;
            // The step counter must be back at zero after each tick, so that no steps carry over
            // into the next one.
            ASSERT_EQ(s.StepCount, 0);
        }
    }
}

// Each string is at once the stored Rule value, the seed of the settings and the test's name, so
// renaming one also changes the settings it runs with.
INSTANTIATE_TEST_SUITE_P(Rules, LongRunB, ::testing::Values("Billiards", "Bound2", "Fish", "Fish2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pellex::test
