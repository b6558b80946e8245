#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "render/RecordingSurface.h"
#include "rules/RuleTable.h"
#include "support/TestRig.h"

namespace pellex::test {
namespace {

struct SweepCase {
    const char* rule;
    std::int16_t speed, number;
    int outlines;    // drawn in one tick
    int clears = 0;  // Explosion's bursts
};

// Standard, Bound, Gravitation and Fish count circle steps, but look at the
// budget only between sweeps: ceil(Speed / Number) sweeps. The others count
// sweeps: Speed sweeps whatever Number is. Number outside 1..20 comes only
// from a hand-edited store: above 20 only the 20 cells play; below 1 the
// rules that count circle steps end the tick at once, the others still run
// their sweeps (Explosion then bursts at every sweep after the first).
const std::vector<SweepCase> kCases{
    // clang-format off
    {"Standard", 20, 5, 20},  {"Standard", 20, 3, 21},   {"Standard", 1, 5, 5},     {"Standard", 7, 1, 7},
    {"Standard", 20, 20, 20}, {"Standard", 21, 20, 40},  {"Standard", 0, 5, 0},     {"Standard", -4, 5, 0},
    {"Standard", 20, 0, 0},   {"Standard", 20, -32768, 0}, {"Standard", 20, 25, 20}, {"Standard", 20, 32767, 20},
    {"Standard", 32767, 5, 32770}, {"Standard", 32767, 25, 32780}, {"Standard", -32768, 5, 0},
    {"Bound", 5, 1, 5},       {"Bound", 1, 20, 20},      {"Bound", 50, 20, 60},     {"Bound", 20, 3, 21},
    {"Bound", 0, 5, 0},       {"Bound", -4, 5, 0},       {"Bound", 30, 0, 0},       {"Bound", 30, -3, 0},
    {"Bound", 30, 25, 40},
    {"Gravitation", 5, 1, 5}, {"Gravitation", 21, 20, 40}, {"Gravitation", 10, 0, 0}, {"Gravitation", 10, 30, 20},
    {"Fish", 3, 5, 5},        {"Fish", 12, 5, 15},       {"Fish", 5, 5, 5},         {"Fish", 20, 0, 0},
    {"Fish", 1, 25, 20},      {"Fish", 0, 5, 0},
    {"Chase", 5, 2, 10},      {"Chase", 3, 20, 60},      {"Chase", 3, 1, 3},        {"Chase", 0, 20, 0},
    {"Chase", 4, 0, 0},       {"Chase", 4, -2, 0},       {"Chase", 2, 27, 40},
    {"Fish2", 3, 5, 15},      {"Fish2", 1, 1, 1},        {"Fish2", 3, 0, 0},        {"Fish2", 2, 25, 40},
    {"Fish2", 0, 5, 0},
    {"Billiards", 3, 5, 15},  {"Billiards", 1, 20, 20},  {"Billiards", 4, 1, 4},    {"Billiards", 2, 0, 0},
    {"Billiards", 2, 25, 40}, {"Billiards", 0, 5, 0},
    {"Bound2", 3, 5, 15},     {"Bound2", 1, 20, 20},     {"Bound2", 4, 1, 4},       {"Bound2", 2, 0, 0},
    {"Bound2", 2, 25, 40},    {"Bound2", 0, 5, 0},
    {"Explosion", 3, 1, 3},   {"Explosion", 3, 20, 60},  {"Explosion", 0, 20, 0},   {"Explosion", 3, 0, 0, 2},
    {"Explosion", 2, -1, 0, 1}, {"Explosion", 2, 26, 40},
    // clang-format on
};

TEST(SweepsPerTick, EveryRuleSpendsItsBudgetInWholeSweeps)
{
    for (const SweepCase& k : kCases) {
        SaverState s;
        s.ScreenW = 800;
        s.ScreenH = 600;
        s.TwoPi = 6.283184f;
        s.Diameter = 10.0f;
        s.OverDraw = 1;
        s.ChangeMode = Stored(ChangeMode::Manual);
        s.RuleNo = RuleNamed(k.rule).number;
        s.Speed = k.speed;
        s.Number = k.number;
        // In a row, all flying the same way: nobody collides, settles or
        // reaches a wall within a tick, and no fish sees another.
        for (int i = 1; i <= kMaxCircles; ++i) {
            s.PosX[i] = 30.0f * i + 50.0f;
            s.PosY[i] = 300.0f;
            s.VelX[i] = s.VelY[i] = 1.5f;
        }
        NullSurface blank;
        RecordingSurface surface(blank);
        Mt19937Random random(1);
        SaverContext c{s, surface, random};
        FrameTick(c);

        int outlines = 0, clears = 0;
        for (const DrawOp& op : surface.Ops()) (op.kind == DrawOp::Kind::Circle ? outlines : clears) += 1;
        const auto where = [&] {
            return std::string(k.rule) + " Speed " + std::to_string(k.speed) + " Number " + std::to_string(k.number);
        };
        EXPECT_EQ(outlines, k.outlines) << where();
        EXPECT_EQ(clears, k.clears) << where();
        EXPECT_EQ(s.StepCount, 0) << where() << ": the driver resets the count";
    }
}

}  // namespace
}  // namespace pellex::test
