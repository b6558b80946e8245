/*
 * Runs the Standard rule on hand-made circle states and compares the resulting state and the
 * ordered list of recorded drawing operations with worked-out values. A case fills a TestRig, sets
 * what it needs, then runs a tick through FrameTick, or in one case calls StepStandard directly.
 * The context works on the rig's own state and window, so results are read back from those. The
 * expected numbers rest on two orders: a circle moves before its following position is tested
 * against the walls, and it is drawn before its colour advances.
 */
#include <gtest/gtest.h>

#include <set>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "engine/FrameDriver.h"
#include "engine/Startup.h"
#include "rules/RuleSteps.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

TEST(StandardRule, LeftWallLooksOneStepAhead)
{
    // The circle moves from 6 to 4, then the step after that is tried: 4 - 2 = 2 lies below the
    // margin of 5, half the diameter. Only the velocity turns; the position stays at 4, already
    // past the margin.
    TestRig rig;
    rig.Place(1, 6.0f, 300.0f, -2.0f, 0.0f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.s.PosX[1], 4.0f);
    EXPECT_EQ(rig.s.VelX[1], 2.0f);
    EXPECT_EQ(rig.s.StepCount, 0);
}

// One step along a single axis; the test keeps the other coordinate at mid-screen with zero
// velocity, so only the wall under test can act.
struct WallCase {
    const char* what;
    float diameter;
    float pos, vel;        // before the step
    float newPos, newVel;  // after it
};

// One step along x (screen 800 wide) and the same along y (600 high, the
// positions shifted by the height difference at the far wall).
TEST(StandardRule, WallsTurnTheVelocityOnlyWhenTheNextPositionCrossesTheMargin)
{
    // The second step would land on 799.9500122. That is above 799.95 held in double, which would
    // turn the velocity, but equal to the margin once it is rounded to float32, so the strict test
    // leaves the velocity alone.
    constexpr float kTwoStepsBeforeHigh = 0x1.8ef99ap+9f;  // two unit steps land on 800 - 0.1f / 2 as float32
    for (const WallCase& k : {
             WallCase{"left wall", 10.0f, 6.0f, -2.0f, 4.0f, 2.0f},
             WallCase{"next position on the margin", 10.0f, 9.0f, -2.0f, 7.0f, -2.0f},
             WallCase{"next position inside", 10.0f, 10.0f, -2.0f, 8.0f, -2.0f},
             WallCase{"right wall, on the margin", 10.0f, 791.0f, 2.0f, 793.0f, 2.0f},
             WallCase{"right wall, past the margin", 10.0f, 792.0f, 2.0f, 794.0f, -2.0f},
             // The test looks at the position only, not at the direction.
             WallCase{"beyond the margin, heading back in", 10.0f, 2.0f, 1.0f, 3.0f, -1.0f},
             // The sum is rounded to float32 before the strict test: 7 - 2.00000024 is
             // 4.99999976 in double but 5 in float32.
             WallCase{"look-ahead rounded to float32", 10.0f, 9.0f, -0x1.000002p+1f, 7.0f, -0x1.000002p+1f},
             // The far margin 800 - 0.05 is rounded to float32 too.
             WallCase{"far margin rounded to float32", 0.1f, kTwoStepsBeforeHigh, 1.0f, kTwoStepsBeforeHigh + 1.0f,
                      1.0f},
         }) {
        TestRig rig;
        rig.s.Diameter = k.diameter;
        rig.Place(1, k.pos, 300.0f, k.vel, 0.0f);
        FrameTick(rig.c);
        EXPECT_EQ(rig.s.PosX[1], k.newPos) << k.what << " (x)";
        EXPECT_EQ(rig.s.VelX[1], k.newVel) << k.what << " (x)";

        // Positions past 400 belong to the far wall, which is 200 nearer in y: 792 becomes 592,
        // moves to 594, and the next 596 exceeds 600 - 5. Near-wall cases need no shift. The 0.1
        // diameter case runs along x only.
        const bool far = k.pos > 400.0f;
        const float shift = far ? -200.0f : 0.0f;
        TestRig ry;
        ry.s.Diameter = k.diameter;
        if (!far || k.diameter == 10.0f) {
            ry.Place(1, 400.0f, k.pos + shift, 0.0f, k.vel);
            FrameTick(ry.c);
            EXPECT_EQ(ry.s.PosY[1], k.newPos + shift) << k.what << " (y)";
            EXPECT_EQ(ry.s.VelY[1], k.newVel) << k.what << " (y)";
        }
    }
}

TEST(StandardRule, DiameterWiderThanTheScreenFlipsAtEveryStep)
{
    // The margins cross: the low one is 500 and the high one 800 - 500 = 300. From 401 the next
    // position 402 violates both, yet the velocity must turn once; two turns would cancel out and
    // let the circle drift away.
    TestRig rig;
    rig.s.Diameter = 1000.0f;
    rig.s.Speed = 6;
    rig.Place(1, 400.0f, 300.0f, 1.0f, 0.0f);
    StepStandard(rig.c);
    std::vector<float> xs;
    for (const DrawOp& op : rig.window.Ops()) xs.push_back(op.x);
    EXPECT_EQ(xs, (std::vector<float>{401, 400, 401, 400, 401, 400}));
    EXPECT_EQ(rig.s.VelX[1], 1.0f);
    EXPECT_EQ(rig.s.VelY[1], 0.0f) << "a zero velocity flips to -0 and stays put";
}

TEST(StandardRule, EraseInEraseColourAtTheOldPlaceThenDrawAtTheNew)
{
    // Each step gives an erase and a draw, so two steps record four operations, and the second
    // erase must hit the place of the first draw. The first draw still uses the stored colour,
    // because the phase advances afterwards. Red sits in the lowest byte, hence 255 with green and
    // blue at zero.
    TestRig rig;
    rig.s.OverDraw = 0;
    rig.s.Speed = 2;
    rig.s.EraseColor = 0xABCDEF;
    rig.s.CircleColor[1] = 0x102030;
    rig.s.PhaseStepR[1] = 3.1415927f;  // the red level jumps to 255 after the first step
    rig.Place(1, 100.0f, 200.0f, 3.0f, -1.0f);
    FrameTick(rig.c);
    const std::vector<DrawOp> expected{
        {DrawOp::Kind::Circle, 100.0f, 200.0f, 10.0f, 0xABCDEF},
        {DrawOp::Kind::Circle, 103.0f, 199.0f, 10.0f, 0x102030},
        {DrawOp::Kind::Circle, 103.0f, 199.0f, 10.0f, 0xABCDEF},
        {DrawOp::Kind::Circle, 106.0f, 198.0f, 10.0f, 255},
    };
    EXPECT_EQ(rig.window.Ops(), expected);

    // Negative values and values above 1 count as overdraw too, so five steps leave five
    // operations' worth of outlines and no erasing ones.
    for (std::int16_t overDraw : {1, 2, -1}) {
        TestRig trails;
        trails.s.OverDraw = overDraw;
        trails.s.Speed = 5;
        FrameTick(trails.c);
        EXPECT_EQ(trails.CirclesDrawn(), 5) << "OverDraw " << overDraw << " draws without erasing";
    }
}

TEST(StandardRule, ConstModeKeepsColoursAndPhases)
{
    // Three ticks of 50 steps carry the circle from (400, 300) to (550, 450), clear of the walls.
    // The phase steps are nonzero on purpose: with zero steps the colour would hold still in the
    // other modes as well.
    TestRig rig;
    rig.s.ChangeMode = Stored(ChangeMode::Const);
    rig.s.Speed = 50;
    rig.s.CircleColor[1] = 0x336699;
    rig.s.PhaseStepR[1] = rig.s.PhaseStepG[1] = rig.s.PhaseStepB[1] = 0.5f;
    rig.Place(1, 400.0f, 300.0f, 1.0f, 1.0f);
    for (int t = 0; t < 3; ++t) FrameTick(rig.c);
    for (const DrawOp& op : rig.window.Ops()) ASSERT_EQ(op.color, 0x336699u);
    EXPECT_EQ(rig.s.PhaseR[1], 0.0f);

    // 0 and 7 match no named mode and still cycle, so Const has to be the exception rather than
    // the cycling modes being listed.
    for (std::int16_t mode :
         {Stored(ChangeMode::Auto), Stored(ChangeMode::Manual), Stored(ChangeMode::Auto2), std::int16_t{0}, std::int16_t{7}}) {
        TestRig cycling;
        cycling.s.ChangeMode = mode;
        cycling.s.PhaseStepR[1] = 0.5f;
        FrameTick(cycling.c);
        EXPECT_EQ(cycling.s.PhaseR[1], 0.5f) << "ChangeMode " << mode << " cycles";
    }
}

TEST(StandardRule, CyclingModesDrawTheFirstOutlineInBlack)
{
    for (const char* mode : {"1", "2", "4"}) {
        MemoryStore backend;  // an empty store: the defaults are written first
        backend.Set("ChangeMode", mode);
        SettingsStore store(backend);
        TestRig rig;
        // Clears what the rig prepared, so that the values come from RunStartup. The new context
        // still refers to the rig's state and window but brings its own random source.
        rig.s = SaverState{};
        Mt19937Random random(99);
        SaverContext c{rig.s, rig.window, random};
        RunStartup(c, LoadSettings(store), 1024, 768);
        ASSERT_EQ(rig.s.Number, 5);
        // Set after startup, which would otherwise leave the choice of rule to the stored
        // settings.
        rig.s.RuleNo = 1;
        FrameTick(c);
        const auto& ops = rig.window.Ops();
        // Four sweeps of five circles. The first five operations are the first sweep, drawn before
        // any phase has advanced; the size check also keeps the indexing below in range.
        ASSERT_EQ(ops.size(), 20u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ops[i].color, kBlack) << "circle " << i + 1;
    }
}

// Number and Speed that only a hand-edited store can hold: every tick ends,
// and no circle beyond cell 20 is ever touched.
TEST(StandardRule, OutOfDomainSettingsEndTheTickWithinTwentyCircles)
{
    struct Case {
        int speed, number;
        int draws;
    };
    // Draws are whole sweeps over at most 20 circles: 32767 steps with 5 circles take 6554 sweeps,
    // so 32770 draws. That total exceeds the 16-bit maximum, so a step count that wrapped there
    // would not end the tick correctly.
    for (const Case& k : {Case{20, 0, 0}, Case{20, -3, 0}, Case{20, -32768, 0}, Case{20, 25, 20},
                          Case{20, 32767, 20}, Case{32767, 5, 32770}, Case{32767, 3, 32769}, Case{32767, 25, 32780},
                          Case{-32768, 5, 0}}) {
        TestRig rig;
        rig.s.Speed = static_cast<std::int16_t>(k.speed);
        rig.s.Number = static_cast<std::int16_t>(k.number);
        // Motionless circles at distinct x positions from 10 to 200 make each recorded x tell
        // which cell was drawn.
        for (int i = 1; i <= 20; ++i) rig.Place(i, 10.0f * i, 100.0f, 0.0f, 0.0f);
        FrameTick(rig.c);
        EXPECT_EQ(rig.CirclesDrawn(), k.draws) << "Speed " << k.speed << " Number " << k.number;
        EXPECT_EQ(rig.s.StepCount, 0);
        std::set<float> xs;
        for (const DrawOp& op : rig.window.Ops()) xs.insert(op.x);
        for (float x : xs) EXPECT_TRUE(x >= 10.0f && x <= 200.0f && x == 10.0f * (x / 10.0f)) << x;
        EXPECT_LE(xs.size(), 20u);
    }
}

TEST(FrameDriver, UnknownRuleNumbersRunStandard)
{
    for (std::int16_t ruleNo : {0, 10, -1, 32767}) {
        TestRig standard, other;
        standard.s.Speed = other.s.Speed = 7;
        standard.s.Number = other.s.Number = 3;
        other.s.RuleNo = ruleNo;
        // Circle 1 turns at both the left and the top wall in its first step, so the comparison
        // covers reflection as well as plain movement. Speed 7 with 3 circles gives three sweeps.
        for (TestRig* r : {&standard, &other}) r->Place(1, 6.0f, 5.5f, -2.0f, -1.0f);
        FrameTick(standard.c);
        FrameTick(other.c);
        EXPECT_EQ(other.window.Ops(), standard.window.Ops()) << "RuleNo " << ruleNo;
        EXPECT_EQ(other.s.StepCount, 0);
    }
}

}  // namespace
}  // namespace pellex::test
