#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/RuleSteps.h"
#include "engine/FrameDriver.h"
#include "core/Numeric.h"
#include "support/TestRig.h"
#include "support/WallCase.h"

namespace pellex::test {
namespace {

// 800x600, Diameter 10 (a circle flies while both components exceed 1.0),
// pen width 3. The scripted random source throws on any draw not scripted,
// so a test without draws also proves that no burst happened.
struct ExplosionRig : TestRig {
    ExplosionRig()
    {
        s.RuleNo = 9;
        s.Style.PenWidth = 3;
    }
    // A burst at (bx, by) of the unit square; circle i gets the draws
    // i / 64 for VelX and 1 - i / 64 for VelY.
    void ScriptBurst(float bx, float by)
    {
        random.Push(bx);
        random.Push(by);
        for (int i = 1; i <= kMaxCircles; ++i) {
            random.Push(VelXDraw(i));
            random.Push(VelYDraw(i));
        }
    }
    static float VelXDraw(int i) { return static_cast<float>(i) / 64.0f; }
    static float VelYDraw(int i) { return 1.0f - static_cast<float>(i) / 64.0f; }
    float BurstVelocity(float u) const { return F32(1.2 * (0.5 - u) * s.Diameter); }
    int Clears() const
    {
        int n = 0;
        for (const auto& op : window.Ops()) n += op.kind == DrawOp::Kind::Clear;
        return n;
    }
};

TEST(ExplosionRule, FirstCallMovesTheStartPositionsWithoutBursting)
{
    ExplosionRig rig;
    rig.s.Number = 2;
    rig.s.Speed = 3;
    rig.Place(1, 100.0f, 100.0f, 2.0f, 3.0f);
    rig.Place(2, 500.0f, 400.0f, -4.0f, 2.0f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.Clears(), 0);
    EXPECT_EQ(rig.CirclesDrawn(), 6);
    EXPECT_EQ(rig.s.PosX[1], 106.0f);
    EXPECT_EQ(rig.s.PosY[2], 406.0f);
    EXPECT_EQ(rig.s.NeedBurst, kFalse);
}

struct SettleCase {
    const char* name;
    float vx1, vy1, vx2, vy2;  // circles 1 and 2 in play; circle 3 always flies
    std::int16_t wantNeedBurst;
};

class ExplosionSettle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(ExplosionSettle, BurstIsDueOnceNoCircleInPlayFliesOnBothAxes)
{
    const SettleCase k = GetParam();
    ExplosionRig rig;
    rig.s.Number = 2;
    rig.Place(1, 200.0f, 200.0f, k.vx1, k.vy1);
    rig.Place(2, 400.0f, 300.0f, k.vx2, k.vy2);
    rig.Place(3, 600.0f, 300.0f, 5.0f, 5.0f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.s.NeedBurst, k.wantNeedBurst);
}

INSTANTIATE_TEST_SUITE_P(
    Threshold, ExplosionSettle,
    ::testing::Values(SettleCase{"BothSettled", 0, 0, 5, 0.5f, kTrue},
                      SettleCase{"ExactlyThresholdIsSettled", 1.0f, 5, -5, -1.0f, kTrue},
                      SettleCase{"JustAboveThresholdFlies", std::nextafter(1.0f, 2.0f), -5, 0, 0, kFalse},
                      SettleCase{"NegativeComponentsFly", 0, 0, -1.5f, -1.5f, kFalse},
                      SettleCase{"FastOnOneAxisOnlyIsSettled", 9, 0.5f, -0.5f, 9, kTrue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExplosionRule, BurstClearsThenThrowsAllTwentyCirclesFromOnePoint)
{
    ExplosionRig rig;
    rig.s.Number = 3;
    rig.s.OverDraw = 0;
    rig.s.ChangeMode = Stored(ChangeMode::Const);
    rig.s.EraseColor = kBlack;
    for (int i = 1; i <= kMaxCircles; ++i) {
        rig.s.CircleColor[i] = static_cast<Color>(i);
        rig.Place(i, 50.0f * i, 20.0f * i, 0.0f, 0.0f);
    }
    rig.s.NeedBurst = kTrue;
    rig.ScriptBurst(0.5f, 0.25f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.random.Left(), 0u);

    // x: 5 + 0.5 * 790 = 400; y: 5 + 0.25 * 590 = 152.5, rounded half to even.
    const float bx = 400.0f;
    const float by = 152.0f;
    std::vector<DrawOp> want{{DrawOp::Kind::Clear}};
    for (int i = 1; i <= 3; ++i) {
        const float vx = rig.BurstVelocity(ExplosionRig::VelXDraw(i));
        const float vy = rig.BurstVelocity(ExplosionRig::VelYDraw(i));
        EXPECT_EQ(rig.s.VelX[i], vx) << i;
        EXPECT_EQ(rig.s.VelY[i], vy) << i;
        const float x = F32(static_cast<double>(bx) + vx);
        const float y = F32(static_cast<double>(by) + vy);
        EXPECT_EQ(rig.s.PosX[i], x) << i;
        EXPECT_EQ(rig.s.PosY[i], y) << i;
        want.push_back({DrawOp::Kind::Circle, bx, by, 10.0f, kBlack});
        want.push_back({DrawOp::Kind::Circle, x, y, 10.0f, static_cast<Color>(i)});
    }
    EXPECT_EQ(rig.window.Ops(), want);
    // Circles out of play are placed and given velocities, but not moved.
    for (int i = 4; i <= kMaxCircles; ++i) {
        EXPECT_EQ(rig.s.PosX[i], bx) << i;
        EXPECT_EQ(rig.s.PosY[i], by) << i;
        EXPECT_EQ(rig.s.VelX[i], rig.BurstVelocity(ExplosionRig::VelXDraw(i))) << i;
        EXPECT_EQ(rig.s.VelY[i], rig.BurstVelocity(ExplosionRig::VelYDraw(i))) << i;
    }
}

TEST(ExplosionRule, BurstPointStaysHalfARadiusInsideAndRoundsYHalfToEven)
{
    struct Case {
        float ux, uy;
        float wantX, wantY;
    };
    // 800x600, Diameter 10: x in 5 + u * 790, y in 5 + u * 590.
    const Case cases[] = {
        {0.0f, 0.0f, 5.0f, 5.0f},
        {0.75f, 0.75f, 597.5f, 448.0f},  // y 447.5 goes to the even 448
        {0.25f, 0.25f, 202.5f, 152.0f},  // y 152.5 goes to the even 152
        {1.0f - 0x1p-24f, 1.0f - 0x1p-24f, F32(5.0 + (1.0 - 0x1p-24) * 790.0), 595.0f},
    };
    for (const Case& k : cases) {
        ExplosionRig rig;
        rig.s.Number = 0;  // nothing moves: the cells keep the burst point
        rig.s.NeedBurst = kTrue;
        rig.ScriptBurst(k.ux, k.uy);
        StepExplosion(rig.c);
        EXPECT_EQ(rig.s.PosX[20], k.wantX) << k.ux;
        EXPECT_EQ(rig.s.PosY[20], k.wantY) << k.uy;
    }
}

TEST(ExplosionRule, SettlingBurstsAtTheNextSweepInThisTickOrTheNext)
{
    ExplosionRig rig;
    rig.s.Speed = 2;
    rig.Place(1, 400.0f, 300.0f, 0.5f, 5.0f);  // settled from the start
    rig.ScriptBurst(0.5f, 0.5f);
    StepExplosion(rig.c);
    ASSERT_EQ(rig.window.Ops().size(), 3u);
    EXPECT_EQ(rig.window.Ops()[0].kind, DrawOp::Kind::Circle);
    EXPECT_EQ(rig.window.Ops()[1].kind, DrawOp::Kind::Clear);
    EXPECT_EQ(rig.window.Ops()[2].kind, DrawOp::Kind::Circle);
    EXPECT_EQ(rig.s.StepCount, 2);

    // With one sweep per tick the flag carries the due burst over to the next tick.
    ExplosionRig slow;
    slow.Place(1, 400.0f, 300.0f, 0.5f, 5.0f);
    FrameTick(slow.c);
    EXPECT_EQ(slow.s.NeedBurst, kTrue);
    EXPECT_EQ(slow.Clears(), 0);
    slow.ScriptBurst(0.5f, 0.5f);
    FrameTick(slow.c);
    EXPECT_EQ(slow.Clears(), 1);
    EXPECT_EQ(slow.window.Ops()[1].kind, DrawOp::Kind::Clear);
    EXPECT_EQ(slow.random.Left(), 0u);
}

class ExplosionEdges : public ::testing::TestWithParam<WallCase> {};

// An edge stops the component that carried the circle there; the pen width is
// the lower bound, the screen size the upper one.
TEST_P(ExplosionEdges, StopTheComponentThatWouldLeave)
{
    const WallCase& k = GetParam();
    ExplosionRig rig;
    rig.ArriveAt(1, k.at.x, k.at.y, k.vel.x, k.vel.y);
    k.step(rig.c);
    EXPECT_EQ(rig.s.PosX[1], k.at.x);
    EXPECT_EQ(rig.s.PosY[1], k.at.y);
    EXPECT_EQ(rig.s.VelX[1], k.want.x);
    EXPECT_EQ(rig.s.VelY[1], k.want.y);
}

INSTANTIATE_TEST_SUITE_P(Edges, ExplosionEdges,
                         ::testing::Values(WallCase{"LeftBelowPenWidth", StepExplosion, {5, 300}, {-2.5f, 4}, {0, 4}},
                                           WallCase{"LeftExactlyPenWidth", StepExplosion, {5, 300}, {-2, 4}, {-2, 4}},
                                           WallCase{"RightBeyondWidth", StepExplosion, {798, 300}, {2.5f, 4}, {0, 4}},
                                           WallCase{"RightExactlyWidth", StepExplosion, {798, 300}, {2, 4}, {2, 4}},
                                           WallCase{"TopBelowPenWidth", StepExplosion, {400, 5}, {4, -2.5f}, {4, 0}},
                                           WallCase{"TopExactlyPenWidth", StepExplosion, {400, 5}, {4, -2}, {4, -2}},
                                           WallCase{"BottomBeyondHeight", StepExplosion, {400, 598}, {4, 2.5f}, {4, 0}},
                                           WallCase{"BottomExactlyHeight", StepExplosion, {400, 598}, {4, 2}, {4, 2}},
                                           WallCase{"CornerStopsBoth", StepExplosion, {4, 597}, {-2, 4}, {0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(ExplosionRule, StoppedCircleIsRedrawnInPlace)
{
    ExplosionRig rig;
    rig.s.Number = 2;
    rig.s.Speed = 3;
    rig.Place(1, 4.0f, 597.0f, 0.0f, 0.0f);
    rig.Place(2, 400.0f, 300.0f, 2.0f, 2.0f);  // still flying: no burst
    FrameTick(rig.c);
    const auto& ops = rig.window.Ops();
    ASSERT_EQ(ops.size(), 6u);
    for (int sweep = 0; sweep < 3; ++sweep) {
        EXPECT_EQ(ops[2 * sweep].x, 4.0f);
        EXPECT_EQ(ops[2 * sweep].y, 597.0f);
    }
}

}  // namespace
}  // namespace pellex::test
