/*
 * Ticks one circle that nears the left wall and checks that it still moves to 4 while its velocity
 * turns.
 */
#include <gtest/gtest.h>

#include "saver/FrameDriver.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

TEST(StandardRule, LeftWallLooksOneStepAhead)
{
    TestRig rig;
    rig.Place(1, 6.0f, 300.0f, -2.0f, 0.0f);
    FrameTick(rig.c);
    EXPECT_EQ(rig.s.PosX[1], 4.0f);
    EXPECT_EQ(rig.s.VelX[1], 2.0f);
    EXPECT_EQ(rig.s.StepCount, 0);
}

}  // namespace
}  // namespace pellex::test
