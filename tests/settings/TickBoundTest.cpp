/*
 * Checks that WithinTickBudget caps Speed at 200 and LineWidth at 500 and passes other values on.
 * One table drives both fields with the same stored number around the two limits, and a second set
 * of settings holds unusual values in the other fields.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "settings/TickBound.h"

namespace pellex::test {
namespace {

// Only a Speed or a LineWidth above the dialog's largest is lowered: every
// other value, in range or out of it, reaches the saver as it was stored.
TEST(TickBound, LowersOnlySpeedAndLineWidthAboveTheDialogsLargest)
{
    struct Case {
        std::int16_t stored;
        std::int16_t speed;
        std::int16_t lineWidth;
    };
    // 201 separates the two limits: Speed drops to 200 while LineWidth keeps 201. Zero and
    // negative values stay, as there is no lower bound.
    for (const Case& k : {Case{32767, 200, 500}, Case{501, 200, 500}, Case{500, 200, 500}, Case{201, 200, 201},
                          Case{200, 200, 200}, Case{1, 1, 1}, Case{0, 0, 0}, Case{-1, -1, -1},
                          Case{-32768, -32768, -32768}}) {
        Settings stored;
        stored.Speed = k.stored;
        stored.LineWidth = k.stored;
        const Settings run = WithinTickBudget(stored);
        EXPECT_EQ(run.Speed, k.speed) << k.stored;
        EXPECT_EQ(run.LineWidth, k.lineWidth) << k.stored;
    }

    // Neither capped field exceeds its limit here, so each field must come back equal, even a
    // Number of 32767 or an unknown rule name.
    Settings odd;
    odd.LineWidth = -32768;
    odd.Diameter = 32767.0f;
    odd.Number = 32767;
    odd.Rule = "NoSuchRule";
    odd.RStep = -5;
    odd.OverDraw = 7;
    odd.ChangeAngle = 3;
    odd.Draw = static_cast<DrawMode>(9);
    odd.Colors = static_cast<ChangeMode>(0);
    odd.Speed = 20;
    const Settings run = WithinTickBudget(odd);
    EXPECT_EQ(run.LineWidth, odd.LineWidth);
    EXPECT_EQ(run.Diameter, odd.Diameter);
    EXPECT_EQ(run.Number, odd.Number);
    EXPECT_EQ(run.Rule, odd.Rule);
    EXPECT_EQ(run.RStep, odd.RStep);
    EXPECT_EQ(run.OverDraw, odd.OverDraw);
    EXPECT_EQ(run.ChangeAngle, odd.ChangeAngle);
    EXPECT_EQ(run.Draw, odd.Draw);
    EXPECT_EQ(run.Colors, odd.Colors);
    EXPECT_EQ(run.Speed, 20);
}

}  // namespace
}  // namespace pellex::test
