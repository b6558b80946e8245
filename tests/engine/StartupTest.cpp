/*
 * Runs RunStartup with settings from an in-memory store and checks the resulting SaverState, often
 * to the last bit. Most tests script the random draws, since their order is part of the result:
 * one draw for FishSight, then three colour draws per circle when ChangeMode is 3, then four per
 * circle for position and velocity. For 20 circles that makes 81 draws, or 141 with colours. The
 * tests at the end use the real generator, to check ranges over many seeds and the way a draw is
 * made.
 */
#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <string>
#include <utility>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "engine/Startup.h"
#include "rules/RuleTable.h"
#include "settings/Conversions.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

// A draw of k / 2^24, exact in float32 like every draw of the real generator.
constexpr float R24(int k) { return static_cast<float>(k) / 16777216.0f; }

using Overrides = std::initializer_list<std::pair<const char*, const char*>>;

// An initialised store with the first-run values, Manual colours and no
// velocity renewal; a test changes only what it is about.
MemoryStore StoreWith(Overrides overrides)
{
    MemoryStore m;
    for (const auto& [k, v] :
         {std::pair{"Init", "Initialized"}, {"LineWidth", "3"}, {"Diameter", "10"}, {"Speed", "20"}, {"Number", "5"},
          {"RStep", "11"}, {"GStep", "13"}, {"BStep", "17"}, {"OverDraw", "1"}, {"ChangeAngle", "0"},
          {"DrawMode", "1"}, {"ChangeMode", "2"}, {"Rule", "Standard"}}) {
        m.Set(k, v);
    }
    for (const auto& [k, v] : overrides) m.Set(k, v);
    return m;
}

// One start-up on a zero state, with scripted draws.
struct StartupRun {
    SaverState s;
    NullSurface window;
    ScriptedRandom random;
    // Built from the three members above, so it must stay below them. Start changes s through it,
    // so the context in a copied StartupRun would still work on the original's state.
    SaverContext c{s, window, random};

    void Start(MemoryStore& backend, int w = 1024, int h = 768)
    {
        SettingsStore store(backend);
        // LoadSettings finishes before RunStartup is entered, so an exception thrown by it leaves
        // s untouched.
        RunStartup(c, LoadSettings(store), w, h);
    }
    // Enough plain draws for a start-up that needs no particular values.
    void PushPlain(int count)
    {
        // The 81st value is 634520 / 2^24, about 0.038, so the draws all differ and stay well
        // inside [0, 1).
        for (int n = 0; n < count; ++n) random.Push(R24(1000 + 7919 * n));
    }
};

TEST(Startup, FishSightIsTheFirstDrawTimesHalfTheScreenHeightHalfToEven)
{
    struct Case {
        int screenH;
        float r;
        int fishSight;
    };
    // Height 10 with a draw of 0.5 gives 2.5 and goes to 2, while 14 gives 3.5 and goes to 4: both
    // ties end on the even number. The largest draw gives just under 384 and still rounds to it.
    for (const Case& k : {Case{768, 0.25f, 96}, Case{10, 0.5f, 2}, Case{14, 0.5f, 4}, Case{768, R24(16777215), 384},
                          Case{768, 0.0f, 0}, Case{600, R24(5592405), 100}}) {
        MemoryStore backend = StoreWith({});
        StartupRun run;
        run.random.Push(k.r);
        run.PushPlain(80);
        run.Start(backend, 1024, k.screenH);
        EXPECT_EQ(run.s.FishSight, k.fishSight) << k.screenH << " x " << k.r;
        // Number is 5, yet all 81 draws are taken: circles that are not in play get their places
        // too.
        EXPECT_EQ(run.random.Left(), 0u);
    }
}

// The values below come out differently when any part of a formula is done
// in float32 instead of double: they pin the precision as well as the order.
TEST(Startup, PositionsAndVelocitiesTakeFourDrawsPerCircleInOrder)
{
    MemoryStore backend = StoreWith({});
    StartupRun run;
    run.random.Push(0.5f);  // FishSight
    run.random.Push(R24(520290));
    run.random.Push(R24(602077));
    run.random.Push(R24(2281178));
    run.random.Push(R24(7317581));
    for (int i = 2; i <= 20; ++i) {
        // The four draws are x, y, x velocity and y velocity. With diameter 10 on 1024 x 768, x is
        // 5 + 1014r and y is 5 + 758r; both velocities come out as 6 - 12r, so 0.5 gives 0 and
        // 0.25 gives 3.
        run.random.Push(0.0f);
        run.random.Push(R24(16777215));
        run.random.Push(0.5f);
        run.random.Push(0.25f);
    }
    run.Start(backend);
    EXPECT_EQ(run.random.Left(), 0u);
    EXPECT_EQ(run.s.PosX[1], 0x1.239122p+5f);  // 36.445866
    EXPECT_EQ(run.s.PosY[1], 0x1.019dc2p+5f);  // 32.20203
    EXPECT_EQ(run.s.VelX[1], 0x1.179372p+2f);  // 4.3683743
    EXPECT_EQ(run.s.VelY[1], 0x1.8838c8p-1f);  // 0.7660582
    for (int i = 2; i <= 20; ++i) {
        EXPECT_EQ(run.s.PosX[i], 5.0f) << i;
        EXPECT_EQ(run.s.PosY[i], 0x1.7d7ffep+9f) << i << ": the largest draw stays below 763";
        EXPECT_EQ(run.s.VelX[i], 0.0f) << i;
        EXPECT_EQ(run.s.VelY[i], 3.0f) << i;
    }
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(run.s.CircleColor[i], 0u) << "not Const: starts black";
}

TEST(Startup, ConstColoursAreDrawnPerCircleBeforeThePositions)
{
    MemoryStore backend = StoreWith({{"ChangeMode", "3"}});
    StartupRun run;
    run.random.Push(0.5f);
    // Circle 1: 255 x 0.5 = 127.5 is a tie and goes to 128; 191.25 to 191.
    run.random.Push(0.5f);
    run.random.Push(0.75f);
    run.random.Push(R24(1));
    for (int i = 2; i <= 20; ++i) {
        run.random.Push(static_cast<float>(i) / 32.0f);
        run.random.Push(0.0f);
        run.random.Push(R24(16777215));
    }
    run.random.Push(0.25f);  // PosX(1) = 5 + 0.25 x 1014
    run.PushPlain(79);
    run.Start(backend);
    EXPECT_EQ(run.random.Left(), 0u);
    // Red is the low byte, then green, then blue, and the draws come in that order.
    EXPECT_EQ(run.s.CircleColor[1], 128u + 256u * 191u + 65536u * 0u);
    for (int i = 2; i <= 20; ++i) {
        const Color red = static_cast<Color>(std::nearbyint(255.0 * i / 32.0));
        EXPECT_EQ(run.s.CircleColor[i], red + 65536u * 255u) << i;
    }
    EXPECT_EQ(run.s.PosX[1], 258.5f);
}

TEST(Startup, PhaseStepsAreTheManualStepTimesTwoPiOver5000AsFloat32)
{
    struct Case {
        const char* step;
        float expected;
    };
    // 11 is a value where a product rounded to float32 before the division
    // would differ by one unit in the last place.
    for (const Case& k : {Case{"11", 0x1.c4f3c6p-7f}, Case{"13", 0x1.0ba752p-6f}, Case{"17", 0x1.5e0230p-6f},
                          Case{"0", 0.0f}, Case{"5000", 6.283184f}, Case{"2500", 0x1.921fb0p+1f},
                          Case{"-3", -0x1.ee2134p-9f}, Case{"32767", 0x1.4968e6p+5f}}) {
        // A step of 5000 gives one whole TwoPi and 2500 gives half of it. Green stays at step 1
        // while red and blue vary, so a channel that took another's step would show.
        MemoryStore backend = StoreWith({{"RStep", k.step}, {"GStep", "1"}, {"BStep", k.step}});
        StartupRun run;
        run.PushPlain(81);
        run.Start(backend);
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(run.s.PhaseStepR[i], k.expected) << k.step << " circle " << i;
            EXPECT_EQ(run.s.PhaseStepG[i], 0x1.496b78p-10f);
            EXPECT_EQ(run.s.PhaseStepB[i], k.expected);
            EXPECT_EQ(run.s.PhaseR[i], 0.0f);
        }
        EXPECT_EQ(run.s.TwoPi, 6.283184f);
        EXPECT_EQ(run.s.StepCount, 0);
    }
}

TEST(Startup, RuleNumbersMatchWholeNamesWithCase)
{
    struct Case {
        const char* rule;
        int ruleNo;
    };
    // Only an exact name matches: case, a space at either end, a shortened name or a digit is
    // enough to miss. A miss gives 1, the same number as Standard.
    for (const Case& k : {Case{"Standard", 1}, Case{"Bound", 2}, Case{"Gravitation", 3}, Case{"Chase", 4},
                          Case{"Fish", 5}, Case{"Billiards", 6}, Case{"Bound2", 7}, Case{"Fish2", 8},
                          Case{"Explosion", 9}, Case{"explosion", 1}, Case{"EXPLOSION", 1}, Case{"Fish ", 1},
                          Case{" Fish", 1}, Case{"Bound3", 1}, Case{"", 1}, Case{"1", 1}, Case{"Fis", 1}}) {
        EXPECT_EQ(RuleNamed(k.rule).number, k.ruleNo) << '"' << k.rule << '"';
    }
}

TEST(Startup, OnlyChaseAndFishRaiseOneCircleToTwo)
{
    struct Case {
        const char* rule;
        const char* number;
        int ruleNo;
        int inPlay;
    };
    // Only a count of exactly 1 is raised, so 0 and -1 pass through. "1.4" is rounded to 1 first
    // and then becomes 2. The rule is looked up before that: "chase" counts as Standard and keeps
    // its single circle.
    for (const Case& k : {Case{"Chase", "1", 4, 2}, Case{"Fish", "1", 5, 2}, Case{"Fish2", "1", 8, 1},
                          Case{"Standard", "1", 1, 1}, Case{"Explosion", "1", 9, 1}, Case{"chase", "1", 1, 1},
                          Case{"Chase", "0", 4, 0}, Case{"Fish", "0", 5, 0}, Case{"Chase", "3", 4, 3},
                          Case{"Fish", "-1", 5, -1}, Case{"Chase", "1.4", 4, 2}}) {
        MemoryStore backend = StoreWith({{"Rule", k.rule}, {"Number", k.number}});
        StartupRun run;
        run.PushPlain(81);
        run.Start(backend);
        EXPECT_EQ(run.s.RuleNo, k.ruleNo) << k.rule;
        EXPECT_EQ(run.s.Number, k.inPlay) << k.rule << " with Number " << k.number;
    }
}

TEST(Startup, DrawModeSetsRasterOpBackgroundAndEraseColour)
{
    struct Case {
        const char* mode;
        int rop;
        Color back;
        Color erase;
    };
    // Put into the style before start-up, so that a mode which leaves the style alone can be told
    // from one that sets it.
    constexpr int kInitialRop = 7;
    constexpr Color kInitialBack = 0x123456;
    // "1.5" is a tie that rounds to 2 and acts as mode 2. Any mode other than 1 or 2 leaves Rop
    // and BackColor as they were, but the pen width is still set.
    for (const Case& k : {Case{"1", static_cast<int>(RasterOp::CopyPen), kBlack, kBlack}, Case{"2", static_cast<int>(RasterOp::MergePenNot), kWhite, kWhite},
                          Case{"0", kInitialRop, kInitialBack, 0}, Case{"3", kInitialRop, kInitialBack, 0},
                          Case{"-1", kInitialRop, kInitialBack, 0}, Case{"1.5", static_cast<int>(RasterOp::MergePenNot), kWhite, kWhite}}) {
        MemoryStore backend = StoreWith({{"DrawMode", k.mode}, {"LineWidth", "7"}});
        StartupRun run;
        run.s.Style.Rop = static_cast<RasterOp>(kInitialRop);
        run.s.Style.BackColor = kInitialBack;
        run.PushPlain(81);
        run.Start(backend);
        EXPECT_EQ(static_cast<int>(run.s.Style.Rop), k.rop) << "DrawMode " << k.mode;
        EXPECT_EQ(run.s.Style.BackColor, k.back) << "DrawMode " << k.mode;
        EXPECT_EQ(run.s.EraseColor, k.erase) << "DrawMode " << k.mode;
        EXPECT_EQ(run.s.Style.PenWidth, 7);
    }
}

TEST(Startup, SettingsAreReadAsStoredAndMissingKeysAsOne)
{
    MemoryStore backend;
    backend.Set("Init", "Initialized");
    backend.Set("Speed", "2.5");
    backend.Set("Diameter", "2.5");
    backend.Set("OverDraw", "2");
    StartupRun run;
    run.PushPlain(81);
    run.Start(backend);
    // Speed is a whole number, and the tie 2.5 goes to the even 2; Diameter keeps its fraction.
    EXPECT_EQ(run.s.Speed, 2);
    EXPECT_EQ(run.s.Diameter, 2.5f);
    EXPECT_EQ(run.s.OverDraw, 2);
    EXPECT_EQ(run.s.Number, 1);
    EXPECT_EQ(run.s.ChangeAngle, 1);
    EXPECT_EQ(run.s.ChangeMode, 1);
    EXPECT_EQ(run.s.RuleNo, 1);
    EXPECT_EQ(run.s.Style.PenWidth, 1);
    EXPECT_EQ(backend.Values().size(), 4u) << "an initialised store is never written";
}

TEST(Startup, BadTextStopsBeforeTheStateIsFilledFromTheSettings)
{
    // These are the numeric settings. Rule is not among them, because an unknown name selects rule
    // 1 instead of failing.
    for (const char* key : {"LineWidth", "Diameter", "Speed", "Number", "RStep", "GStep", "BStep", "OverDraw",
                            "ChangeAngle", "DrawMode", "ChangeMode"}) {
        MemoryStore backend = StoreWith({{key, "12abc"}});
        StartupRun run;
        run.PushPlain(81);
        try {
            run.Start(backend);
            ADD_FAILURE() << key << ": no error";
        } catch (const SettingConversionError& e) {
            EXPECT_EQ(e.Key(), key);
            EXPECT_EQ(e.Text(), "12abc");
        }
        EXPECT_EQ(run.s.Diameter, 0.0f) << key;
        EXPECT_EQ(run.s.Speed, 0) << key;
        EXPECT_EQ(run.s.VelX[1], 0.0f) << key;
        // The store holds LineWidth 3, or 12abc in its own case, so a width of 1 can only be the
        // fresh state's value.
        EXPECT_EQ(run.s.Style.PenWidth, 1) << key;
    }
}

TEST(Startup, EveryCentreLiesWithinHalfTheRadiusOfTheEdges)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        MemoryStore backend = StoreWith({});
        SaverState s;
        NullSurface window;
        Mt19937Random random(seed);
        SaverContext c{s, window, random};
        SettingsStore store(backend);
        RunStartup(c, LoadSettings(store), 1024, 768);
        for (int i = 1; i <= 20; ++i) {
            ASSERT_GE(s.PosX[i], 5.0f) << "seed " << seed << " circle " << i;
            // The upper bound is strict because a draw stays below 1: 5 + 1014r never reaches
            // 1019.
            ASSERT_LT(s.PosX[i], 1019.0f) << "seed " << seed << " circle " << i;
            ASSERT_GE(s.PosY[i], 5.0f) << "seed " << seed << " circle " << i;
            ASSERT_LT(s.PosY[i], 763.0f) << "seed " << seed << " circle " << i;
            // Here the lower bound is the strict one: a draw of 0 gives exactly 6, and -6 would
            // need a draw of 1.
            ASSERT_GT(s.VelX[i], -6.0f);
            ASSERT_LE(s.VelX[i], 6.0f);
            ASSERT_GT(s.VelY[i], -6.0f);
            ASSERT_LE(s.VelY[i], 6.0f);
        }
    }
}

TEST(Mt19937Random, DrawsAreTheTop24BitsOfTheGenerator)
{
    Mt19937Random random(1234);
    std::mt19937 reference(1234);
    for (int n = 0; n < 10000; ++n) {
        const float r = random.Next();
        // Dropping 8 of the 32 bits leaves 24, which a float32 holds exactly, and dividing by 2^24
        // adds no rounding. The largest draw is therefore 16777215 / 2^24; a full 32-bit value
        // could round up to 1.
        ASSERT_EQ(r, static_cast<float>(reference() >> 8) / 16777216.0f) << n;
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

}  // namespace
}  // namespace pellex::test
