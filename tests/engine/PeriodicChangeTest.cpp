/*
 * Checks what PeriodicChange does to the colour steps and velocities, and that it leaves the rest
 * alone. Each test scripts the random draws in the order they must be taken, runs the change once
 * on a PeriodicRig and compares the circles with values worked out beforehand. An empty script
 * afterwards shows that no draw was left out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/PeriodicChange.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

// Divides by 2^24. Each k used here is below that, so it fits a float exactly and the result lies
// in [0, 1).
constexpr float R24(int k) { return static_cast<float>(k) / 16777216.0f; }

// 0.5 x r^7 x TwoPi as float32, worked out once for a few draws.
struct StepOfDraw {
    // The draw, from 0 up to but not including 1; step is the phase step it must yield.
    float r;
    float step;
};
constexpr StepOfDraw kSteps[] = {
    {0.5f, 0x1.921fb0p-6f},           // 0.5 x 0.5^7 x TwoPi
    {R24(12345678), 0x1.77d9b8p-2f},  // 0.36704147
    {R24(16777215), 0x1.921fa6p+1f},  // just below half a turn
    {R24(15000000), 0x1.6f45f4p+0f},
    {R24(9999999), 0x1.57ee1ap-4f},
    {0.0f, 0.0f},
};

// A rig whose 20 circles hold recognisable values that the event must keep.
struct PeriodicRig : TestRig {
    PeriodicRig(std::int16_t changeMode, std::int16_t changeAngle)
    {
        s.ChangeMode = changeMode;
        s.ChangeAngle = changeAngle;
        for (int i = 1; i <= 20; ++i) {
            // Every circle gets values of its own, so a value copied from the wrong circle would
            // show.
            Place(i, 10.0f * i, 20.0f * i, 1.0f + i, -1.0f - i);
            s.PhaseR[i] = s.PhaseG[i] = s.PhaseB[i] = 0.25f * i;
            s.PhaseStepR[i] = s.PhaseStepG[i] = s.PhaseStepB[i] = 0.001f * i;
        }
    }
    void ExpectPositionsAndPhasesKept() const
    {
        // Exact comparison works because these are the same float expressions the constructor
        // stored.
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(s.PosX[i], 10.0f * i);
            EXPECT_EQ(s.PosY[i], 20.0f * i);
            EXPECT_EQ(s.PhaseR[i], 0.25f * i);
            EXPECT_EQ(s.PhaseB[i], 0.25f * i);
        }
    }
};

TEST(PeriodicChange, AutoDrawsRedGreenBluePerCircleThenVelocities)
{
    PeriodicRig rig(Stored(ChangeMode::Auto), 1);
    constexpr int kN = sizeof(kSteps) / sizeof(kSteps[0]);
    // Three draws for each of 20 circles. The six values repeat, so circle 1 takes entries 0 to 2,
    // circle 2 takes 3 to 5 and circle 3 starts at 0 again.
    for (int n = 0; n < 60; ++n) rig.random.Push(kSteps[n % kN].r);
    for (int j = 1; j <= 20; ++j) {
        rig.random.Push(0.25f);           // VelY first: (2 x 0.25 - 1) x 10
        rig.random.Push(R24(12345678));  // then VelX
    }
    PeriodicChange(rig.c);
    EXPECT_EQ(rig.random.Left(), 0u);
    for (int j = 1; j <= 20; ++j) {
        // Index of the circle's red draw: circle 2 starts at 3, with green at 4 and blue at 5.
        const int n = 3 * (j - 1);
        EXPECT_EQ(rig.s.PhaseStepR[j], kSteps[n % kN].step) << j;
        EXPECT_EQ(rig.s.PhaseStepG[j], kSteps[(n + 1) % kN].step) << j;
        EXPECT_EQ(rig.s.PhaseStepB[j], kSteps[(n + 2) % kN].step) << j;
        EXPECT_EQ(rig.s.VelY[j], -5.0f) << j;
        EXPECT_EQ(rig.s.VelX[j], 0x1.2de686p+2f) << j;  // 4.717195
    }
    rig.ExpectPositionsAndPhasesKept();
}

TEST(PeriodicChange, Auto2DrawsOneSetOfStepsForAllCircles)
{
    PeriodicRig rig(Stored(ChangeMode::Auto2), 0);
    // Just three draws, for red, green and blue in that order; a set for each circle would need
    // 60.
    rig.random.Push(R24(12345678));
    rig.random.Push(0.5f);
    rig.random.Push(R24(9999999));
    PeriodicChange(rig.c);
    EXPECT_EQ(rig.random.Left(), 0u);
    for (int j = 1; j <= 20; ++j) {
        EXPECT_EQ(rig.s.PhaseStepR[j], 0x1.77d9b8p-2f) << j;
        EXPECT_EQ(rig.s.PhaseStepG[j], 0x1.921fb0p-6f) << j;
        EXPECT_EQ(rig.s.PhaseStepB[j], 0x1.57ee1ap-4f) << j;
        EXPECT_EQ(rig.s.VelX[j], 1.0f + j) << "ChangeAngle 0 keeps the velocities";
    }
    rig.ExpectPositionsAndPhasesKept();
}

// Every combination that must draw nothing and change nothing; the scripted
// source has no draws, so a draw fails the test.
TEST(PeriodicChange, OtherModesAndAnglesChangeNothing)
{
    // The last three modes lie outside the named ones, and of the angles only exactly 1 may renew
    // velocities, so no other nonzero value counts as on.
    for (std::int16_t mode :
         {Stored(ChangeMode::Manual), Stored(ChangeMode::Const), std::int16_t{0}, std::int16_t{5}, std::int16_t{-1}}) {
        for (std::int16_t angle : {0, 2, -1, 32767}) {
            PeriodicRig rig(mode, angle);
            const SaverState before = rig.s;
            EXPECT_NO_THROW(PeriodicChange(rig.c)) << "mode " << mode << " angle " << angle;
            EXPECT_EQ(rig.random.Drawn(), 0);
            EXPECT_EQ(rig.s.PhaseStepR, before.PhaseStepR);
            EXPECT_EQ(rig.s.PhaseStepB, before.PhaseStepB);
            EXPECT_EQ(rig.s.VelX, before.VelX);
            EXPECT_EQ(rig.s.VelY, before.VelY);
        }
    }
}

TEST(PeriodicChange, AngleOneRenewsAllTwentyVelocitiesWithinPlusMinusDiameter)
{
    PeriodicRig rig(Stored(ChangeMode::Manual), 1);
    // Fewer circles in play than slots: the loops below still expect new velocities for all 20.
    rig.s.Number = 5;
    for (int j = 1; j <= 20; ++j) {
        // VelY draws lie near 0.179, giving about -6.42; VelX draws lie just below 1, giving
        // almost 10. Swapped draws would fail the check against 9.99.
        rig.random.Push(R24(3000001 + j));
        rig.random.Push(R24(16777215 - j));
    }
    PeriodicChange(rig.c);
    EXPECT_EQ(rig.random.Left(), 0u);
    EXPECT_EQ(rig.s.VelY[1], static_cast<float>((2.0 * R24(3000002) - 1.0) * 10.0));
    for (int j = 1; j <= 20; ++j) {
        EXPECT_GE(rig.s.VelY[j], -10.0f);
        EXPECT_LT(rig.s.VelX[j], 10.0f);
        // Even the lowest draw, for circle 20, gives (1 - 42 / 2^24) x 10, about 9.99997.
        EXPECT_GT(rig.s.VelX[j], 9.99f) << "circle " << j << " got its own draws, also beyond Number";
        EXPECT_EQ(rig.s.PhaseStepR[j], 0.001f * j);
    }
}

}  // namespace
}  // namespace pellex::test
