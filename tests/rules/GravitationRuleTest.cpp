/*
 * Checks the pull towards the screen centre, the behaviour at the edges and the step counting of
 * the gravitation rule, mostly against exact velocities. The rule moves a circle first and pulls
 * it afterwards, so cases name the position the move ends at and ArriveAt works back from it to
 * the start. Some tests drive the rule through FrameTick, others call the step directly. The last
 * test gives up exact values and only bounds a long run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rules/RuleSteps.h"
#include "engine/FrameDriver.h"
#include "core/Numeric.h"
#include "support/TestRig.h"
#include "support/WallCase.h"

namespace pellex::test {
namespace {

struct GravitationRig : TestRig {
    GravitationRig()
    {
        // FrameTick receives nothing but the context, so the rule it runs has to be set in the
        // state; tests that call StepGravitation directly do not depend on this.
        s.RuleNo = 3;
        s.Style.PenWidth = 3;
    }
};

struct PullCase {
    const char* name;
    int screenW, screenH;
    float x, y;          // where the step takes the circle
    float vx, vy;        // its velocity before the step
    float wantVx, wantVy;
};

class GravitationPull : public ::testing::TestWithParam<PullCase> {};

TEST_P(GravitationPull, PointsAtTheCentreWithStrengthHundredOverDistance)
{
    const PullCase k = GetParam();
    GravitationRig rig;
    rig.s.ScreenW = static_cast<std::int16_t>(k.screenW);
    rig.s.ScreenH = static_cast<std::int16_t>(k.screenH);
    rig.ArriveAt(1, k.x, k.y, k.vx, k.vy);
    FrameTick(rig.c);
    // The wanted velocity holds only at this exact distance from the centre, so a position that is
    // off ends the test before the velocities are compared.
    ASSERT_EQ(rig.s.PosX[1], k.x);
    ASSERT_EQ(rig.s.PosY[1], k.y);
    EXPECT_EQ(rig.s.VelX[1], k.wantVx);
    EXPECT_EQ(rig.s.VelY[1], k.wantVy);
}

// The pull is split along the two axes: (403, 304) is 5 from the centre, so 100 / 5 = 20 divides
// into 20 * 3 / 5 = 12 and 20 * 4 / 5 = 16, both pointing back. At a distance of 1 or less the
// velocity must stay untouched, which also covers the division by zero at the exact centre.
INSTANTIATE_TEST_SUITE_P(
    Pull, GravitationPull,
    ::testing::Values(
        PullCase{"HundredRightOfCentreLosesOne", 800, 600, 500, 300, 2.5f, 0.5f, 1.5f, 0.5f},
        PullCase{"OddWidthPutsCentreOnHalfPixel", 801, 600, 500.5f, 300, 2.5f, 0.5f, 1.5f, 0.5f},
        PullCase{"DistanceTwoGetsFifty", 800, 600, 402, 300, 0, 0, -50, 0},
        PullCase{"DistanceTwoHundredGetsHalf", 800, 600, 400, 100, 0, 0, 0, 0.5f},
        PullCase{"DiagonalThreeFourFive", 800, 600, 403, 304, 0, 0, -12, -16},
        PullCase{"ExactCentreNoPull", 800, 600, 400, 300, 0.25f, -0.5f, 0.25f, -0.5f},
        PullCase{"DistanceOneNoPull", 800, 600, 400, 301, 0.25f, -0.5f, 0.25f, -0.5f},
        PullCase{"WithinOnePixelNoPull", 801, 601, 401, 300, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GravitationRule, JustOutsideOnePixelGetsTheFullPullOfAHundred)
{
    GravitationRig rig;
    const float x = std::nextafter(401.0f, 402.0f);
    rig.ArriveAt(1, x, 300.0f, 0.0f, 0.0f);
    FrameTick(rig.c);
    const double dist = static_cast<double>(x) - 400.0;
    // The strength is rounded to float before it is multiplied in double, and the expected value
    // repeats that order; rounding only once at the end could differ in the last bit.
    const float pull = F32(100.0 / dist);
    EXPECT_EQ(rig.s.VelX[1], F32(0.0 - static_cast<double>(pull) * dist / dist));
    EXPECT_NEAR(rig.s.VelX[1], -100.0f, 0.01f);
    EXPECT_EQ(rig.s.VelY[1], 0.0f);
}

class GravitationEdges : public ::testing::TestWithParam<WallCase> {};

// 800x600, pen width 3. The positions are 200 from the centre along one axis,
// so the pull there is exactly 0.5 towards the centre.
TEST_P(GravitationEdges, ReplaceTheComponentByACrawlOfOne)
{
    const WallCase& k = GetParam();
    GravitationRig rig;
    rig.ArriveAt(1, k.at.x, k.at.y, k.vel.x, k.vel.y);
    k.step(rig.c);
    EXPECT_EQ(rig.s.VelX[1], k.want.x);
    EXPECT_EQ(rig.s.VelY[1], k.want.y);
}

// The edge is tested on the next position, using the velocity after the pull. On the left, -198 +
// 0.5 = -197.5 leads to 2.5, below the pen width 3, so the component becomes 1. From -197.5 it
// becomes -197 and leads to exactly 3, which is still allowed; without the pull first, this case
// would turn back too.
INSTANTIATE_TEST_SUITE_P(
    Edges, GravitationEdges,
    ::testing::Values(WallCase{"LeftBelowPenWidth", StepGravitation, {200, 300}, {-198, 0}, {1, 0}},
                      WallCase{"LeftExactlyPenWidth", StepGravitation, {200, 300}, {-197.5f, 0}, {-197, 0}},
                      WallCase{"RightBeyondWidth", StepGravitation, {600, 300}, {201, 0}, {-1, 0}},
                      WallCase{"RightExactlyWidth", StepGravitation, {600, 300}, {200.5f, 0}, {200, 0}},
                      WallCase{"TopBelowPenWidth", StepGravitation, {400, 100}, {0, -98}, {0, 1}},
                      WallCase{"TopExactlyPenWidth", StepGravitation, {400, 100}, {0, -97.5f}, {0, -97}},
                      WallCase{"BottomBeyondHeight", StepGravitation, {400, 500}, {0, 101}, {0, -1}},
                      WallCase{"BottomExactlyHeight", StepGravitation, {400, 500}, {0, 100.5f}, {0, 100}}),
    [](const auto& info) { return info.param.name; });

TEST(GravitationRule, CountsCircleStepsAndPullsAfterEveryMove)
{
    GravitationRig rig;
    rig.s.Speed = 5;
    rig.Place(1, 600.0f, 300.0f, 0.0f, 0.0f);
    // Called directly because StepCount is read afterwards, and it still holds the total of the
    // call.
    StepGravitation(rig.c);
    EXPECT_EQ(rig.CirclesDrawn(), 5);
    EXPECT_EQ(rig.s.StepCount, 5);
    // 200 from the centre the pull is close to 0.5 for every one of the five
    // moves; the velocity sums them.
    EXPECT_NEAR(rig.s.VelX[1], -2.5f, 0.05f);
    EXPECT_LT(rig.s.PosX[1], 600.0f);

    rig.s.StepCount = 0;
    rig.s.Number = 20;
    // Sweeps are never cut short: 20 steps are fewer than 21, so a second full sweep brings the
    // count to 40.
    rig.s.Speed = 21;  // two sweeps
    StepGravitation(rig.c);
    EXPECT_EQ(rig.CirclesDrawn(), 5 + 40);
    EXPECT_EQ(rig.s.StepCount, 40);
}

// Circles that pass close to the centre get the strongest pulls; over many
// steps they must neither blow up nor escape the screen for good.
TEST(GravitationRule, OrbitsThroughTheCentreStayFiniteAndOnScreen)
{
    GravitationRig rig;
    rig.s.Number = 20;
    rig.s.Speed = 200;
    for (int i = 1; i <= kMaxCircles; ++i) {
        const float off = 1.0f + 0.05f * static_cast<float>(i);
        // The velocity is the exact opposite of the offset, so the first move lands on the centre,
        // give or take rounding, where there is no pull. The next one leaves it at a distance of
        // at least 1.05 * sqrt(2), about 1.48, where the pull is near its strongest.
        rig.Place(i, 400.0f + off, 300.0f - off, -off, off);
    }
    for (int tick = 0; tick < 2000; ++tick) FrameTick(rig.c);
    for (int i = 1; i <= kMaxCircles; ++i) {
        ASSERT_TRUE(std::isfinite(rig.s.VelX[i]) && std::isfinite(rig.s.VelY[i])) << i;
        EXPECT_LE(std::fabs(rig.s.VelX[i]), 900.0f) << i;
        EXPECT_GE(rig.s.PosX[i], -200.0f) << i;
        EXPECT_LE(rig.s.PosX[i], 1000.0f) << i;
        EXPECT_GE(rig.s.PosY[i], -200.0f) << i;
        EXPECT_LE(rig.s.PosY[i], 800.0f) << i;
    }
}

}  // namespace
}  // namespace pellex::test
