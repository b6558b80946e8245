#include <gtest/gtest.h>

#include <cmath>

#include "rules/RuleSteps.h"
#include "engine/FrameDriver.h"
#include "core/Numeric.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

// 800x600, Diameter 20: a follower's speed limit is 6.6 and its steering
// push 19.8, both in float32. Speed 1 makes one sweep per tick.
struct ChaseRig : TestRig {
    ChaseRig()
    {
        s.RuleNo = 4;
        s.Diameter = 20.0f;
        s.Number = 2;
    }
    // Puts the leader, circle 1, so that after its move in the sweep its next
    // centre is (x, y): one step short of it, moving by (vx, vy).
    void LeaderNextAt(float x, float y, float vx, float vy) { Place(1, x - 2 * vx, y - 2 * vy, vx, vy); }
    // Puts circle i so that its move in the sweep takes it to (x, y).
};

struct LeaderCase {
    const char* name;
    float x, y, vx, vy;  // before the step
    float wantVx, wantVy;
};

class ChaseLeader : public ::testing::TestWithParam<LeaderCase> {};

// The leader reflects on its centre, with no allowance for the radius, and
// keeps its speed whatever it is.
TEST_P(ChaseLeader, ReflectsOnItsCentreAndIsNeverSteered)
{
    const LeaderCase k = GetParam();
    ChaseRig rig;
    rig.Place(1, k.x, k.y, k.vx, k.vy);
    rig.Place(2, 400.0f, 300.0f, 0.0f, 0.0f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.s.PosX[1], F32(static_cast<double>(k.x) + k.vx));
    EXPECT_EQ(rig.s.PosY[1], F32(static_cast<double>(k.y) + k.vy));
    EXPECT_EQ(rig.s.VelX[1], k.wantVx);
    EXPECT_EQ(rig.s.VelY[1], k.wantVy);
}

INSTANTIATE_TEST_SUITE_P(Edges, ChaseLeader,
                         ::testing::Values(LeaderCase{"LeftFlips", 12, 300, -8, 0, 8, 0},
                                           LeaderCase{"NextExactlyZeroKeeps", 20, 300, -10, 0, -10, 0},
                                           LeaderCase{"RightFlips", 790, 300, 6, 0, -6, 0},
                                           LeaderCase{"NextExactlyWidthKeeps", 780, 300, 10, 0, 10, 0},
                                           LeaderCase{"TopFlips", 400, 10, 0, -7, 0, 7},
                                           LeaderCase{"NextExactlyHeightKeeps", 400, 580, 0, 10, 0, 10},
                                           LeaderCase{"BottomFlips", 400, 590, 3, 6, 3, -6},
                                           LeaderCase{"CornerFlipsBoth", 4, 4, -3, -3, 3, 3},
                                           LeaderCase{"FastLeaderKeepsSpeed", 300, 300, 50, 40, 50, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FollowerCase {
    const char* name;
    float x, y, vx, vy;  // where its move takes the follower, with this velocity
    float tx, ty;        // the leader's next centre
    float wantVx, wantVy;
};

class ChaseFollower : public ::testing::TestWithParam<FollowerCase> {};

TEST_P(ChaseFollower, SteersTowardsTheNextCentreOfItsTarget)
{
    const FollowerCase k = GetParam();
    ChaseRig rig;
    rig.LeaderNextAt(k.tx, k.ty, 0.0f, 0.0f);
    rig.ArriveAt(2, k.x, k.y, k.vx, k.vy);
    FrameTick(rig.c);
    ASSERT_EQ(rig.s.PosX[2], k.x);
    ASSERT_EQ(rig.s.PosY[2], k.y);
    EXPECT_EQ(rig.s.VelX[2], k.wantVx);
    EXPECT_EQ(rig.s.VelY[2], k.wantVy);
}

INSTANTIATE_TEST_SUITE_P(
    Steering, ChaseFollower,
    ::testing::Values(
        // Pushed by 19.8 towards the target, then capped to 6.6.
        FollowerCase{"FromRestCappedToLimit", 100, 100, 0, 0, 150, 100, 6.6f, 0},
        FollowerCase{"ExactlyOnePixelSteers", 100, 100, 0, 0, 101, 100, 6.6f, 0},
        // Under a pixel from the target the velocity stays as it is.
        FollowerCase{"UnderOnePixelKeepsVelocity", 100, 100, 0.5f, 0.25f, 100.5f, 100.5f, 0.5f, 0.25f},
        // Capped to -6.6 first; its next centre -1.6 is off screen, so the edge
        // turns it back at 1.
        FollowerCase{"CapThenEdgeLeft", 5, 100, 0, 0, 0, 100, 1, 0},
        FollowerCase{"CapThenEdgeRight", 795, 100, 0, 0, 810, 100, -1, 0},
        FollowerCase{"CapThenEdgeTop", 100, 3, 0, 0, 100, -50, 0, 1},
        FollowerCase{"CapThenEdgeBottom", 100, 597, 0, 0, 100, 650, 0, -1},
        // Within a pixel of the target only the edges act; exactly on an edge they do not.
        FollowerCase{"NextExactlyZeroKeeps", 2, 100, -2, 0, 2.5f, 100, -2, 0},
        FollowerCase{"NextExactlyWidthKeeps", 798, 100, 2, 0, 797.5f, 100, 2, 0},
        FollowerCase{"NextExactlyHeightKeeps", 100, 597, 0, 3, 100, 597.5f, 0, 3},
        // Without steering the cap tests the distance, not the speed.
        FollowerCase{"FastUnderOnePixelNotCapped", 300, 300, 20, -15, 300.5f, 300, 20, -15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChaseRule, EachAxisStartsFromItsOwnVelocityAndSharesOneCap)
{
    ChaseRig rig;
    rig.LeaderNextAt(100.0f, 130.0f, 0.0f, 10.0f);
    rig.ArriveAt(2, 100.0f, 100.0f, 3.0f, -2.0f);
    FrameTick(rig.c);

    const float o = 6.6f;
    const float vy = F32(-2.0 + static_cast<double>(19.8f) * 30.0 / 30.0);
    ASSERT_EQ(vy, 17.8f);
    const double m = std::sqrt(9.0 + static_cast<double>(vy) * vy);
    EXPECT_EQ(rig.s.VelX[2], F32(F32(static_cast<double>(o) * 3.0f) / m));
    EXPECT_EQ(rig.s.VelY[2], F32(F32(static_cast<double>(o) * vy) / m));
    EXPECT_NEAR(rig.s.VelX[2], 1.10f, 0.005f);
    EXPECT_NEAR(rig.s.VelY[2], 6.51f, 0.005f);
    EXPECT_NEAR(std::hypot(rig.s.VelX[2], rig.s.VelY[2]), 6.6, 1e-5);
}

// Each follower aims at where circle i - 1 will be after its next move, using
// the position and velocity that circle got earlier in the same sweep.
TEST(ChaseRule, FollowersAimAtTheUpdatedNextCentreOfTheCircleBelow)
{
    ChaseRig rig;
    rig.s.Diameter = 25.0f;  // limit exactly 8
    rig.s.Number = 3;
    rig.Place(1, 130.0f, 100.0f, 10.0f, 0.0f);  // moves to 140, will next be at 150
    rig.Place(2, 100.0f, 100.0f, 0.0f, 0.0f);   // steered to (8, 0): will next be at 108
    rig.Place(3, 108.0f, 50.0f, 0.0f, 0.0f);    // straight above that point
    FrameTick(rig.c);
    EXPECT_EQ(rig.s.VelX[2], 8.0f);
    EXPECT_EQ(rig.s.VelX[3], 0.0f);
    EXPECT_EQ(rig.s.VelY[3], 8.0f);
}

TEST(ChaseRule, LargeCirclesRaiseTheSpeedLimit)
{
    ChaseRig rig;
    rig.s.Diameter = 500.0f;  // limit 141
    rig.LeaderNextAt(400.0f, 300.0f, 0.0f, 0.0f);
    rig.ArriveAt(2, 100.0f, 300.0f, 0.0f, 0.0f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.s.VelX[2], 141.0f);
    EXPECT_EQ(rig.s.VelY[2], 0.0f);
}

}  // namespace
}  // namespace pellex::test
