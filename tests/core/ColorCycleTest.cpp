#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

#include "core/ColorCycle.h"

namespace pellex::test {
namespace {

constexpr float kTwoPi = 6.283184f;

TEST(ColorCycle, PhaseToLevelRisesFromDarkToFull)
{
    struct Case {
        float phase;
        int level;
    };
    for (const Case& k : {Case{0.0f, 0}, Case{std::numbers::pi_v<float>, 255}, Case{3.141592f, 255},
                          Case{-std::numbers::pi_v<float>, 255}, Case{kTwoPi, 0}, Case{1.0f, 59},
                          Case{std::numbers::pi_v<float> / 2, 128}, Case{0.0138f, 0}, Case{0.2f, 3},
                          Case{12.0f, 20}}) {
        EXPECT_EQ(PhaseToLevel(k.phase), k.level) << k.phase;
    }
}

TEST(ColorCycle, PhaseThatIsNotFiniteGivesADarkChannel)
{
    for (const float phase : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(PhaseToLevel(phase), 0) << phase;
    }
}

// The level as the library cosine gives it.
int LibraryLevel(float phase)
{
    return static_cast<int>(std::nearbyint(127.5 * (1.0 - std::cos(static_cast<double>(phase)))));
}

// Where a level is decided without the library cosine, it must agree with it:
// on the floats closest to every rounding boundary (both halves of the turn),
// on a sweep over the whole turn and beyond, and on negative phases.
TEST(ColorCycle, PhaseToLevelAgreesWithTheLibraryCosine)
{
    int checked = 0;
    const auto expectSame = [&checked](float phase) {
        ++checked;
        ASSERT_EQ(PhaseToLevel(phase), LibraryLevel(phase)) << std::hexfloat << phase;
        ASSERT_EQ(PhaseToLevel(-phase), LibraryLevel(-phase)) << std::hexfloat << -phase;
    };
    for (int level = 0; level < 255; ++level) {
        const double rising = std::acos(1.0 - (level + 0.5) / 127.5);
        for (const double boundary : {rising, 2.0 * std::numbers::pi - rising}) {
            float phase = static_cast<float>(boundary);
            for (int k = 0; k < 100; ++k) phase = std::nextafter(phase, 0.0f);
            for (int k = 0; k < 200; ++k, phase = std::nextafter(phase, 8.0f)) expectSame(phase);
        }
    }
    for (std::uint32_t bits = 0; bits < std::bit_cast<std::uint32_t>(7.0f); bits += 1021) {
        expectSame(std::bit_cast<float>(bits));
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(0.0f, 6.3f);
    for (int k = 0; k < 200000; ++k) expectSame(anywhere(random));
    for (const float phase : {0.0f, std::numbers::pi_v<float>, 6.2831850f, 6.2831855f, 6.2831860f, 1e-30f,
                              std::numeric_limits<float>::denorm_min(), 1e6f, std::numeric_limits<float>::max()}) {
        expectSame(phase);
    }
    EXPECT_GT(checked, 1000000);
}

SaverState WithSteps(float r, float g, float b)
{
    SaverState s;
    s.TwoPi = kTwoPi;
    s.PhaseStepR[1] = r;
    s.PhaseStepG[1] = g;
    s.PhaseStepB[1] = b;
    return s;
}

TEST(ColorCycle, ColourIsRedPlus256GreenPlus65536Blue)
{
    SaverState s = WithSteps(std::numbers::pi_v<float>, 0.0f, 1.0f);
    AdvanceColor(s, 1);
    EXPECT_EQ(s.CircleColor[1], 255u + 256u * 0u + 65536u * 59u);
    EXPECT_EQ(s.CircleColor[2], 0u) << "other circles untouched";
}

TEST(ColorCycle, PhasesWrapOnceAndOnlyWhenPastTwoPi)
{
    // A full turn per step (manual step 5000) keeps the level at 0: the phase
    // reaches TwoPi, which does not wrap, and then wraps back to it.
    SaverState full = WithSteps(kTwoPi, 0.0f, 0.0f);
    for (int n = 0; n < 10; ++n) {
        AdvanceColor(full, 1);
        ASSERT_EQ(full.PhaseR[1], kTwoPi) << n;
        ASSERT_EQ(full.CircleColor[1], 0u) << n;
    }
    EXPECT_EQ(full.PhaseG[1], 0.0f) << "a step of 0 never moves";

    struct Case {
        float phase, step, after;
    };
    for (const Case& k : {Case{6.0f, 0.283184f, 0x1.921fb0p+2f},  // lands on TwoPi: stays
                          Case{6.0f, 1.0f, 0x1.6f0280p-1f},         // 7 - TwoPi
                          Case{6.0f, 10.0f, 0x1.36f028p+3f},        // 16 - TwoPi, wrapped once only
                          Case{1.0f, -2.0f, -1.0f}}) {              // negative phases do not wrap up
        SaverState s = WithSteps(k.step, 0.0f, 0.0f);
        s.PhaseR[1] = k.phase;
        AdvanceColor(s, 1);
        EXPECT_EQ(s.PhaseR[1], k.after) << k.phase << " + " << k.step;
    }
}

TEST(ColorCycle, ChannelsAdvanceIndependently)
{
    SaverState s = WithSteps(0.5f, 0.25f, 0.125f);
    for (int n = 0; n < 4; ++n) AdvanceColor(s, 1);
    EXPECT_EQ(s.PhaseR[1], 2.0f);
    EXPECT_EQ(s.PhaseG[1], 1.0f);
    EXPECT_EQ(s.PhaseB[1], 0.5f);
    EXPECT_EQ(s.CircleColor[1], static_cast<Color>(PhaseToLevel(2.0f) + 256 * PhaseToLevel(1.0f) +
                                                   65536 * PhaseToLevel(0.5f)));
}

}  // namespace
}  // namespace pellex::test
