#include <gtest/gtest.h>

#include "rules/RuleSteps.h"
#include "engine/FrameDriver.h"
#include "core/Numeric.h"
#include "support/TestRig.h"
#include "support/WallCase.h"

namespace pellex::test {
namespace {

struct BoundRig : TestRig {
    BoundRig() { s.RuleNo = 2; }
};

class BoundWalls : public ::testing::TestWithParam<WallCase> {};

// Each case makes one step of one circle on 800x600; the fall is added before
// the walls are tested. Diameter 50 gives a fall of exactly 0.5 per step.
TEST_P(BoundWalls, LookOneStepAhead)
{
    const WallCase& k = GetParam();
    BoundRig rig;
    rig.s.Diameter = k.diameter;
    rig.s.Style.PenWidth = 40;  // the walls are inset by the radius only
    rig.Place(1, k.at.x, k.at.y, k.vel.x, k.vel.y);
    k.step(rig.c);
    EXPECT_EQ(rig.s.PosX[1], F32(static_cast<double>(k.at.x) + k.vel.x));
    EXPECT_EQ(rig.s.PosY[1], F32(static_cast<double>(k.at.y) + k.vel.y));
    EXPECT_EQ(rig.s.VelX[1], k.want.x);
    EXPECT_EQ(rig.s.VelY[1], k.want.y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoundWalls,
    ::testing::Values(
        // Side walls, inset by half the radius (25): reflect towards the inside.
        WallCase{"LeftTurns", StepBound, {40, 300}, {-8, 0}, {8, 0.5f}, 50},
        WallCase{"LeftKeepsInwardVelocity", StepBound, {20, 300}, {2, 0}, {2, 0.5f}, 50},
        WallCase{"LeftExactlyOnBound", StepBound, {45, 300}, {-10, 0}, {-10, 0.5f}, 50},
        WallCase{"RightTurns", StepBound, {760, 300}, {8, 0}, {-8, 0.5f}, 50},
        WallCase{"RightKeepsInwardVelocity", StepBound, {780, 300}, {-2, 0}, {-2, 0.5f}, 50},
        WallCase{"RightExactlyOnBound", StepBound, {755, 300}, {10, 0}, {10, 0.5f}, 50},
        // The top sends the circle down at 1, whatever its speed was.
        WallCase{"TopSetsOne", StepBound, {400, 60}, {0, -30}, {0, 1.0f}, 50},
        WallCase{"TopExactlyOnBound", StepBound, {400, 60}, {0, -17.75f}, {0, -17.25f}, 50},
        // The floor keeps the speed.
        WallCase{"FloorKeepsSpeed", StepBound, {400, 563}, {0, 7}, {0, -7.5f}, 50},
        WallCase{"FloorKeepsRisingVelocity", StepBound, {400, 590}, {0, -3}, {0, -2.5f}, 50},
        WallCase{"FloorExactlyOnBound", StepBound, {400, 560.5f}, {0, 7}, {0, 7.5f}, 50},
        WallCase{"SmallCircleNearCorner", StepBound, {3, 3}, {-1.5f, -1.5f}, {1.5f, 1.0f}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(BoundRule, FallAccelerationIsAHundredthOfTheRadiusInFloat32)
{
    BoundRig rig;
    rig.s.Diameter = 30.0f;
    rig.s.Speed = 3;
    rig.Place(1, 400.0f, 100.0f, 0.0f, 0.0f);
    StepBound(rig.c);
    const float g = 0.3f;  // 0.01 * 30 rounded to float32
    const float v1 = g;
    const float v2 = F32(static_cast<double>(v1) + g);
    const float v3 = F32(static_cast<double>(v2) + g);
    EXPECT_EQ(rig.s.VelY[1], v3);
    EXPECT_EQ(rig.s.PosY[1], F32(F32(100.0 + v1) + static_cast<double>(v2)));
}

TEST(BoundRule, AfterTheTopTheFallIsAddedToOne)
{
    BoundRig rig;  // Diameter 10: top bound 5, fall 0.1 in float32
    rig.s.Speed = 2;
    rig.Place(1, 400.0f, 40.0f, 0.0f, -30.0f);
    StepBound(rig.c);
    EXPECT_EQ(rig.s.PosY[1], 11.0f);
    EXPECT_EQ(rig.s.VelY[1], F32(1.0 + static_cast<double>(0.1f)));
}

TEST(BoundRule, DrawsEachCircleAtItsNewPositionInTurn)
{
    BoundRig rig;
    rig.s.Number = 2;
    rig.s.Speed = 2;
    rig.s.OverDraw = 0;
    rig.s.EraseColor = kBlack;
    rig.s.CircleColor[1] = 0x0000FF;
    rig.s.CircleColor[2] = 0x00FF00;
    rig.s.ChangeMode = Stored(ChangeMode::Const);
    rig.Place(1, 100.0f, 100.0f, 2.0f, 0.0f);
    rig.Place(2, 200.0f, 200.0f, -2.0f, 0.0f);
    StepBound(rig.c);
    const std::vector<DrawOp> want{
        {DrawOp::Kind::Circle, 100, 100, 10, kBlack}, {DrawOp::Kind::Circle, 102, 100, 10, 0x0000FF},
        {DrawOp::Kind::Circle, 200, 200, 10, kBlack}, {DrawOp::Kind::Circle, 198, 200, 10, 0x00FF00},
    };
    EXPECT_EQ(rig.window.Ops(), want);
}

}  // namespace
}  // namespace pellex::test
