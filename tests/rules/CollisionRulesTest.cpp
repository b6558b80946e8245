#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "rules/RuleSteps.h"
#include "engine/FrameDriver.h"
#include "core/Numeric.h"
#include "support/TestRig.h"
#include "support/WallCase.h"

namespace pellex::test {
namespace {

// Places circle i so that the move at the start of the sweep brings it to
// (x, y): the pair steps then see exactly that centre.
void PlaceAfterMove(TestRig& rig, int i, Vec at, Vec vel) { rig.ArriveAt(i, at.x, at.y, vel.x, vel.y); }

// One sweep of two circles, Diameter 20, the velocities each leaves with.
struct PairCase {
    std::string name;
    Step step;
    std::int16_t penWidth;
    Vec at1, vel1, at2, vel2;
    Vec out1, out2;  // before the gravity step of Bound2
};
void PrintTo(const PairCase& k, std::ostream* os) { *os << k.name; }

class CollisionPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(CollisionPair, ExchangesAlongTheLineOfCentresOnlyWhenApproachingInContact)
{
    const PairCase& k = GetParam();
    TestRig rig;
    rig.s.Diameter = 20.0f;
    rig.s.Number = 2;
    rig.s.Style.PenWidth = k.penWidth;
    PlaceAfterMove(rig, 1, k.at1, k.vel1);
    PlaceAfterMove(rig, 2, k.at2, k.vel2);

    k.step(rig.c);

    // Bound2 pulls every circle down by 0.01 * Diameter after its pairs.
    const double g = k.step == StepBound2 ? static_cast<double>(F32(0.01 * 20.0)) : 0.0;
    EXPECT_EQ(rig.s.PosX[1], k.at1.x);
    EXPECT_EQ(rig.s.PosY[2], k.at2.y);
    EXPECT_EQ(rig.s.VelX[1], k.out1.x);
    EXPECT_EQ(rig.s.VelY[1], F32(k.out1.y + g));
    EXPECT_EQ(rig.s.VelX[2], k.out2.x);
    EXPECT_EQ(rig.s.VelY[2], F32(k.out2.y + g));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionPair,
    ::testing::Values(
        PairCase{"HeadOn", StepBilliards, 1, {100, 100}, {2, 0}, {130, 100}, {-2, 0}, {-2, 0}, {2, 0}},
        PairCase{"HeadOnBound2", StepBound2, 1, {100, 100}, {2, 0}, {130, 100}, {-2, 0}, {-2, 0}, {2, 0}},
        PairCase{"Oblique", StepBilliards, 3, {200, 200}, {1, 0}, {230, 230}, {0, 0}, {0.5f, -0.5f}, {0.5f, 0.5f}},
        // Contact 2 * 20 + 2 = 42 < 42.4 for Billiards, 2.05 * 20 + 2 = 43 for Bound2.
        PairCase{"ObliquePen2Billiards", StepBilliards, 2, {200, 200}, {1, 0}, {230, 230}, {0, 0}, {1, 0}, {0, 0}},
        PairCase{"ObliquePen2Bound2", StepBound2, 2, {200, 200}, {1, 0}, {230, 230}, {0, 0}, {0.5f, -0.5f},
                 {0.5f, 0.5f}},
        // A distance equal to the contact distance is no contact: 41 for
        // Billiards, 42 for Bound2; 41.5 touches only under Bound2.
        PairCase{"ExactContactBilliards", StepBilliards, 1, {100, 100}, {2, 0}, {141, 100}, {-2, 0}, {2, 0}, {-2, 0}},
        PairCase{"ExactContactBound2", StepBound2, 1, {100, 100}, {2, 0}, {142, 100}, {-2, 0}, {2, 0}, {-2, 0}},
        PairCase{"BetweenContactsBilliards", StepBilliards, 1, {100, 100}, {2, 0}, {141.5f, 100}, {-2, 0}, {2, 0},
                 {-2, 0}},
        PairCase{"BetweenContactsBound2", StepBound2, 1, {100, 100}, {2, 0}, {141.5f, 100}, {-2, 0}, {-2, 0},
                 {2, 0}},
        // Equal components along the line of centres: nothing to exchange.
        PairCase{"EqualAlongLine", StepBilliards, 1, {100, 100}, {0, 1}, {130, 100}, {0, -1}, {0, 1}, {0, -1}},
        PairCase{"MovingApart", StepBilliards, 1, {100, 100}, {-2, 0}, {130, 100}, {2, 0}, {-2, 0}, {2, 0}},
        // Same centre: distance counts as 1, both along-components are 0.
        PairCase{"SameCentre", StepBilliards, 1, {300, 300}, {1, 0}, {300, 300}, {-1, 0}, {1, 0}, {-1, 0}},
        PairCase{"SameCentreBound2", StepBound2, 1, {300, 300}, {1, 0}, {300, 300}, {-1, 0}, {1, 0}, {-1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(CollisionRules, Bound2ContactDistanceStaysInDouble)
{
    // Diameter 1, pen width 1: 2.05 + 1 is 3.05 in double but 3.0499999523
    // in float32; these centres lie 3.04999995280 apart, between the two.
    TestRig rig;
    rig.s.Diameter = 1.0f;
    rig.s.Number = 2;
    PlaceAfterMove(rig, 1, {10.0f, 10.0f}, {0.25f, 0});
    PlaceAfterMove(rig, 2, {13.049999237060547f, 10.002089500427246f}, {-0.25f, 0});
    StepBound2(rig.c);
    EXPECT_LT(rig.s.VelX[1], 0.0f);
    EXPECT_GT(rig.s.VelX[2], 0.0f);
}

TEST(CollisionRules, EachPairSeesTheVelocitiesTheEarlierPairsLeft)
{
    // A row of three touching circles: the exchange of (1, 2) passes the
    // velocity on, and (2, 3) then passes it further along.
    TestRig rig;
    rig.s.Diameter = 20.0f;
    rig.s.Number = 3;
    PlaceAfterMove(rig, 1, {100, 100}, {2, 0});
    PlaceAfterMove(rig, 2, {130, 100}, {0, 0});
    PlaceAfterMove(rig, 3, {160, 100}, {0, 0});
    StepBilliards(rig.c);
    EXPECT_EQ(rig.s.VelX[1], 0.0f);
    EXPECT_EQ(rig.s.VelX[2], 0.0f);
    EXPECT_EQ(rig.s.VelX[3], 2.0f);
}

TEST(CollisionRules, AllCirclesMoveBeforeAnyVelocityChanges)
{
    TestRig rig;
    rig.s.Diameter = 20.0f;
    rig.s.Number = 2;
    PlaceAfterMove(rig, 1, {100, 100}, {2, 0});
    PlaceAfterMove(rig, 2, {130, 100}, {-2, 0});
    StepBilliards(rig.c);
    const auto& ops = rig.window.Ops();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].x, 100.0f);
    EXPECT_EQ(ops[1].x, 130.0f);  // drawn where the old velocity took it
}

// Circles whose centres are so close to each other (near the origin) that the
// squared distance is 0 or subnormal in float32 keep finite velocities.
TEST(CollisionRules, NearlyCoincidentCentresKeepFiniteVelocities)
{
    for (const float x2 : {1e-30f, 3e-23f, 1e-20f}) {
        for (const Step step : {StepBilliards, StepBound2}) {
            TestRig rig;
            rig.s.Diameter = 20.0f;
            rig.s.Number = 2;
            PlaceAfterMove(rig, 1, {0, 300}, {5, 0});
            PlaceAfterMove(rig, 2, {x2, 300}, {0, 0});
            step(rig.c);
            for (int i = 1; i <= 2; ++i) {
                EXPECT_TRUE(std::isfinite(rig.s.VelX[i])) << x2 << " circle " << i;
                EXPECT_TRUE(std::isfinite(rig.s.VelY[i])) << x2 << " circle " << i;
            }
        }
    }
    // When the squared distance vanishes the pair is left alone, as circles
    // on one centre are; the left wall then turns circle 1 back in.
    TestRig rig;
    rig.s.Diameter = 20.0f;
    rig.s.Number = 2;
    PlaceAfterMove(rig, 1, {0, 300}, {5, 0});
    PlaceAfterMove(rig, 2, {1e-30f, 300}, {0, 0});
    StepBilliards(rig.c);
    EXPECT_EQ(rig.s.VelX[1], 5.0f);
    EXPECT_EQ(rig.s.VelX[2], 0.0f);
}

// VelY after the gravity step of Bound2 with Diameter 10.
float PlusGravity(float v) { return F32(static_cast<double>(v) + F32(0.01 * 10.0)); }

// One circle, Diameter 10 on 800 x 600: its velocity after one sweep.
class CollisionWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(CollisionWall, TurnsWhenTheOutlineWouldReachAnEdge)
{
    const WallCase& k = GetParam();
    TestRig rig;
    PlaceAfterMove(rig, 1, k.at, k.vel);
    k.step(rig.c);
    EXPECT_EQ(rig.s.VelX[1], k.want.x);
    EXPECT_EQ(rig.s.VelY[1], k.want.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionWall,
    ::testing::Values(
        // 15 - 5 - 10 = 0: reaching the edge exactly turns.
        WallCase{"LeftExact", StepBilliards, {15, 300}, {-5, 1}, {5, 1}},
        WallCase{"LeftShort", StepBilliards, {15, 300}, {-4.5f, 1}, {-4.5f, 1}},
        WallCase{"LeftAlreadyTurned", StepBilliards, {5, 300}, {3, 1}, {3, 1}},
        WallCase{"RightExact", StepBilliards, {785, 300}, {5, 1}, {-5, 1}},
        WallCase{"BottomExact", StepBilliards, {400, 585}, {1, 5}, {1, -5}},
        WallCase{"TopBilliards", StepBilliards, {400, 15}, {1, -5}, {1, 5}},
        // Bound2 adds 0.1 first: 15 - 4.9 - 10 > 0, no turn yet.
        WallCase{"TopBound2AfterGravity", StepBound2, {400, 15}, {1, -5}, {1, PlusGravity(-5)}},
        WallCase{"TopBound2", StepBound2, {400, 15}, {1, -8}, {1, 1}},
        // Sent down at 1 even when already going down faster.
        WallCase{"TopBound2GoingDown", StepBound2, {400, 5}, {1, 3}, {1, 1}},
        WallCase{"BottomBound2", StepBound2, {400, 585}, {1, 5}, {1, -PlusGravity(5)}}),
    [](const auto& info) { return info.param.name; });

TEST(CollisionRules, Bound2AddsOneHundredthOfTheDiameterEverySweep)
{
    TestRig rig;
    rig.s.Diameter = 20.0f;
    rig.s.Speed = 3;
    rig.Place(1, 400, 100, 0.5f, 0.0f);
    StepBound2(rig.c);
    float v = 0.0f;
    for (int k = 0; k < 3; ++k) v = F32(static_cast<double>(v) + 0.2f);
    EXPECT_EQ(rig.s.VelY[1], v);
    EXPECT_EQ(rig.s.VelX[1], 0.5f);
}

}  // namespace
}  // namespace pellex::test
