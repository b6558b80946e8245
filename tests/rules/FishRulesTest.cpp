#include <gtest/gtest.h>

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

const char* NameOf(Step step) { return step == StepFish ? "Fish" : "Fish2"; }

// A rig for one sweep (Speed 1) in which circle 1 is steered first. Fish2
// moves every circle before steering; Fish moves each just before its own
// steering, so the others have not moved yet when circle 1 looks at them.
struct FishRig : TestRig {
    Step step;

    explicit FishRig(Step rule, int number) : step(rule)
    {
        s.Number = static_cast<std::int16_t>(number);
        s.Diameter = 20.0f;
        s.FishSight = 50;  // sight radius 500
        for (int k = 0; k < 8; ++k) random.Push(0.25f);
    }

    // Circle i stands at `at`, with velocity `vel`, when circle 1 is steered.
    void PlaceAtSteering(int i, Vec at, Vec vel)
    {
        const bool moved = step == StepFish2 || i == 1;
        if (moved) {
            ArriveAt(i, at.x, at.y, vel.x, vel.y);
        } else {
            Place(i, at.x, at.y, vel.x, vel.y);
        }
    }
    // Circle j's next position, the one circle 1 looks at, is `next`.
    void PlaceNeighbour(int j, Vec next, Vec vel) { PlaceAtSteering(j, {next.x - vel.x, next.y - vel.y}, vel); }

    void Run() { step(c); }
};

// Circle 1 at (400, 300) with velocity (1.5, 2), Diameter 20, and one neighbour
// whose next position lies `offset` away.
struct ResponseCase {
    std::string name;
    Step step;
    Vec offset;
    Vec neighbourVel;
    Vec out;
};
void PrintTo(const ResponseCase& k, std::ostream* os) { *os << k.name; }

class FishResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(FishResponse, RepelsBelowTwoDiametersAndAttractsBelowTen)
{
    const ResponseCase& k = GetParam();
    FishRig rig(k.step, 2);
    rig.PlaceAtSteering(1, {400, 300}, {1.5f, 2});
    rig.PlaceNeighbour(2, {400 + k.offset.x, 300 + k.offset.y}, k.neighbourVel);
    rig.Run();
    EXPECT_EQ(rig.s.VelX[1], k.out.x);
    EXPECT_EQ(rig.s.VelY[1], k.out.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FishResponse,
    ::testing::Values(
        // 0.2 * 20 * 30 / 30 = 4 away from the neighbour.
        ResponseCase{"RepelFish", StepFish, {30, 0}, {2, 1}, {-2.5f, 2}},
        ResponseCase{"RepelFish2", StepFish2, {30, 0}, {2, 1}, {-2.5f, 2}},
        ResponseCase{"RepelDiagonal", StepFish, {0, 30}, {2, 1}, {1.5f, -2}},
        // 40 = 2 * Diameter already attracts; 200 = 10 * Diameter does nothing.
        ResponseCase{"AttractFish", StepFish, {100, 0}, {2, 1}, {3.5f, 2}},
        ResponseCase{"AttractAtTwoDiameters", StepFish, {40, 0}, {2, 1}, {3.5f, 2}},
        ResponseCase{"NothingAtTenDiameters", StepFish, {200, 0}, {2, 1}, {1.5f, 2}},
        // Fish2 pulls towards a neighbour swimming the same way (S > 0) and
        // pushes off one swimming against it or across (S = 0).
        ResponseCase{"AttractFish2SameWay", StepFish2, {100, 0}, {2, 1}, {2.5f, 2}},
        ResponseCase{"AttractFish2Against", StepFish2, {100, 0}, {-2, -1}, {0.5f, 2}},
        ResponseCase{"AttractFish2Across", StepFish2, {100, 0}, {4, -3}, {0.5f, 2}},
        // Fish2 sees only what lies ahead: (1.5, 2) . (-100, 0) < 0.
        ResponseCase{"Fish2IgnoresBehind", StepFish2, {-100, 0}, {2, 1}, {1.5f, 2}},
        ResponseCase{"FishSeesBehind", StepFish, {-100, 0}, {2, 1}, {-0.5f, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(FishRules, NearestQualifyingNeighbourWins)
{
    for (const Step step : {StepFish, StepFish2}) {
        FishRig rig(step, 3);
        rig.PlaceAtSteering(1, {400, 300}, {1, 2});
        rig.PlaceNeighbour(2, {500, 300}, {2, 1});  // attracts
        rig.PlaceNeighbour(3, {430, 300}, {2, 1});  // nearer: repels
        rig.Run();
        EXPECT_EQ(rig.s.VelX[1], -3.0f) << NameOf(step);
    }
}

// The ahead test uses the dot product rounded half to even: with the
// neighbour 2 pixels ahead on x, a chosen neighbour repels circle 1 by 4.
TEST(FishRules, Fish2AheadTestRoundsTheDotProduct)
{
    struct Case {
        float velX;
        double dot;
        bool ahead;
    };
    const std::vector<Case> cases{
        {0.25f, 0.5, false},  // 0.5 rounds to 0
        {0.3f, 0.6, true},    // 0.6 rounds to 1
        {1.25f, 2.5, true},   // 2.5 rounds to 2
        {-0.2f, -0.4, false}, // -0.4 rounds to 0
    };
    for (const Case& k : cases) {
        FishRig rig(StepFish2, 2);
        rig.PlaceAtSteering(1, {400, 300}, {k.velX, 1});
        rig.PlaceNeighbour(2, {402, 300}, {1, 1});
        rig.Run();
        const float expected = k.ahead ? F32(k.velX - 0.2 * 20.0f * 2.0 / 2.0) : k.velX;
        EXPECT_EQ(rig.s.VelX[1], expected) << "dot " << k.dot;
    }
}

TEST(FishRules, Fish2AheadTestBeyondSixteenBitsKeepsItsSign)
{
    // 8.5 * 4000 = 34000 does not fit 16 bits; the neighbour is still ahead
    // and, 8 diameters away, pulls circle 1 by 1.
    FishRig rig(StepFish2, 2);
    rig.s.ScreenW = 8000;
    rig.s.ScreenH = 8000;
    rig.s.Diameter = 500.0f;
    rig.s.FishSight = 1000;
    rig.PlaceAtSteering(1, {2000, 4000}, {8.5f, 1});
    rig.PlaceNeighbour(2, {6000, 4000}, {2, 1});
    rig.Run();
    EXPECT_EQ(rig.s.VelX[1], 9.5f);
    EXPECT_EQ(rig.s.VelY[1], 1.0f);
}

TEST(FishRules, Fish2WithNoNeighbourChosenComparesWithCircleOne)
{
    // Circle 1 sees circle 2 ahead, 100 below; S = 0 makes it subtract: (1, 1).
    // Circle 2 swims away from circle 1 and sees nothing ahead: it inherits
    // the vector (0, 100) at the sight radius 150 and forms S with circle 1's
    // new velocity, (1, 1) . (-2, 1) < 0, so it subtracts too.
    FishRig rig(StepFish2, 2);
    rig.s.FishSight = 15;
    rig.PlaceAtSteering(1, {400, 300}, {1, 2});
    rig.PlaceNeighbour(2, {400, 400}, {-2, 1});
    rig.Run();
    EXPECT_EQ(rig.s.VelX[1], 1.0f);
    EXPECT_EQ(rig.s.VelY[1], 1.0f);
    EXPECT_EQ(rig.s.VelX[2], -2.0f);
    EXPECT_EQ(rig.s.VelY[2], F32(1.0 - 100.0 / 150.0));
}

TEST(FishRules, VectorOfTheLastChoiceCarriesOverToCirclesThatSeeNothing)
{
    // Sight radius 20 (< 2 * Diameter, so an inherited vector repels).
    FishRig rig(StepFish, 3);
    rig.s.FishSight = 2;
    rig.Place(1, 99, 99, 1, 1);          // sees nothing before any choice: unchanged
    rig.Place(2, 405, 298, -5, 2);       // at (400, 300); sees 3 at (415, 300)
    rig.Place(3, 406, 300, 9, 0);        // moves to (415, 300); 2 is then 24 away
    rig.Run();
    EXPECT_EQ(rig.s.VelX[1], 1.0f);
    EXPECT_EQ(rig.s.VelY[1], 1.0f);
    EXPECT_EQ(rig.s.VelX[2], -9.0f);     // -5 - 4 * 15 / 15
    EXPECT_EQ(rig.s.VelY[2], 2.0f);
    EXPECT_EQ(rig.s.VelX[3], 6.0f);      // 9 - 4 * 15 / 20 with circle 2's vector
    EXPECT_EQ(rig.s.VelY[3], 0.5f);      // 0 - 0, then refilled
    EXPECT_EQ(rig.random.Drawn(), 1);
}

TEST(FishRules, FishSightZeroLeavesOnlyWallsCapAndFill)
{
    for (const Step step : {StepFish, StepFish2}) {
        FishRig rig(step, 2);
        rig.s.FishSight = 0;
        rig.PlaceAtSteering(1, {400, 300}, {1, 2});
        rig.PlaceNeighbour(2, {405, 300}, {2, 1});
        rig.Run();
        EXPECT_EQ(rig.s.VelX[1], 1.0f) << NameOf(step);
        EXPECT_EQ(rig.s.VelY[1], 2.0f) << NameOf(step);
    }
}

TEST(FishRules, SightRadiusBeyondSixteenBitsDoesNotWrap)
{
    // FishSight 4000 on a very tall screen: a sight radius of 40000 pixels.
    for (const Step step : {StepFish, StepFish2}) {
        FishRig rig(step, 2);
        rig.s.ScreenW = 8000;
        rig.s.ScreenH = 8000;
        rig.s.Diameter = 500.0f;
        rig.s.FishSight = 4000;
        rig.PlaceAtSteering(1, {3000, 3000}, {1.5f, 2});
        rig.PlaceNeighbour(2, {4500, 3000}, {2, 1});  // between 2 and 10 diameters: attracts
        rig.Run();
        EXPECT_EQ(rig.s.VelX[1], step == StepFish ? 3.5f : 2.5f) << NameOf(step);
    }
}

// One circle (no neighbour, FishSight 0), Diameter 10, 800 x 600: its
// velocity after one sweep.
class FishWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(FishWall, PushesOffTheWallsTenStepsAhead)
{
    const WallCase& k = GetParam();
    TestRig rig;
    rig.s.FishSight = 0;
    rig.Place(1, k.at.x - k.vel.x, k.at.y - k.vel.y, k.vel.x, k.vel.y);
    k.step(rig.c);
    EXPECT_EQ(rig.s.VelX[1], k.want.x);
    EXPECT_EQ(rig.s.VelY[1], k.want.y);
}

// Fish2's turn of the other component: 0.8 * v - 2 beyond the middle,
// 1.2 * v + 2 on or before it.
float TurnBeyond(double v) { return F32(0.8 * v - 0.2 * 10.0f); }
float TurnBefore(double v) { return F32(1.2 * v + 0.2 * 10.0f); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FishWall,
    ::testing::Values(
        // Look-ahead 15 - 10 = 5 < Diameter.
        WallCase{"FishLeft", StepFish, {15, 400}, {-1, 3}, {4.5f, 3}},
        WallCase{"FishRightNoMargin", StepFish, {795, 200}, {1, 1}, {-4.5f, 1}},
        WallCase{"FishTop", StepFish, {400, 15}, {1, -1}, {1, 4.5f}},
        WallCase{"FishBottom", StepFish, {400, 595}, {1, 1}, {1, -4.5f}},
        // A look-ahead exactly on Diameter or on the screen size: no push.
        WallCase{"FishLeftExact", StepFish, {20, 300}, {-1, 1}, {-1, 1}},
        WallCase{"FishRightExact", StepFish, {790, 300}, {1, 1}, {1, 1}},
        WallCase{"Fish2LeftLowerHalf", StepFish2, {15, 400}, {-1, 3}, {1.5f, TurnBeyond(3)}},
        WallCase{"Fish2LeftUpperHalf", StepFish2, {15, 200}, {-1, 3}, {1.5f, TurnBefore(3)}},
        WallCase{"Fish2LeftOnMiddleLine", StepFish2, {15, 300}, {-1, 3}, {1.5f, TurnBefore(3)}},
        WallCase{"Fish2RightUpperHalf", StepFish2, {795, 100}, {1, -1}, {-1.5f, TurnBefore(-1)}},
        WallCase{"Fish2TopRightHalf", StepFish2, {600, 15}, {1, -1}, {TurnBeyond(1), 1.5f}},
        WallCase{"Fish2BottomLeftHalf", StepFish2, {200, 590}, {1, 2}, {TurnBefore(1), -1}},
        WallCase{"Fish2BottomOnMiddleLine", StepFish2, {400, 590}, {1, 2}, {TurnBefore(1), -1}},
        // The vertical look-ahead uses VelY as the side wall turned it:
        // 580 + 10 * 0.4 stays above the floor.
        WallCase{"Fish2VerticalAfterTurn", StepFish2, {15, 580}, {-1, 3}, {1.5f, TurnBeyond(3)}}),
    [](const auto& info) { return info.param.name; });

// Cap at speed 10, then fill components that are exactly zero with 2 * r.
struct CapCase {
    std::string name;
    Vec vel;
    std::vector<float> draws;
    Vec out;
};

TEST(FishRules, SpeedCapThenZeroFill)
{
    const std::vector<CapCase> cases{
        {"Capped", {30, 40}, {}, {6, 8}},
        {"CappedNegative", {-30, 40}, {}, {-6, 8}},
        {"ExactlyTen", {6, -8}, {}, {6, -8}},
        {"FillAfterCap", {0, 10}, {0.75f}, {1.5f, 10}},
        {"FillBothXFirst", {0, 0}, {0.25f, 0.5f}, {0.5f, 1.0f}},
        {"NegativeZero", {5, -0.0f}, {0.125f}, {5, 0.25f}},
    };
    for (const Step step : {StepFish, StepFish2}) {
        for (const CapCase& k : cases) {
            TestRig rig;
            rig.s.ScreenW = 2000;
            rig.s.ScreenH = 2000;
            rig.s.FishSight = 0;
            for (const float r : k.draws) rig.random.Push(r);
            rig.Place(1, 1000 - k.vel.x, 1000 - k.vel.y, k.vel.x, k.vel.y);
            step(rig.c);
            EXPECT_EQ(rig.s.VelX[1], k.out.x) << NameOf(step) << " " << k.name;
            EXPECT_EQ(rig.s.VelY[1], k.out.y) << NameOf(step) << " " << k.name;
            EXPECT_EQ(rig.random.Left(), 0u) << NameOf(step) << " " << k.name;
        }
    }
}

}  // namespace
}  // namespace pellex::test
