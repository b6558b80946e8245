#include "rules/RuleSteps.h"

#include "core/LookAhead.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"

namespace pellex {

namespace {

// Both sides are float32 values; the look-ahead sum is rounded before the
// strict comparisons.
bool LeavesRange(float pos, float vel, float low, float high)
{
    const float next = NextCoordinate(pos, vel);
    return next < low || next > high;
}

}  // namespace

void StepStandard(SaverContext& c)
{
    SaverState& s = c.s;
    const auto [low, highX, highY] = HalfRadiusBoundsOf(s);
    while (CircleStepBudgetLeft(c)) {
        const int n = CirclesInPlay(s);
        for (int i = 1; i <= n; ++i) {
            MoveAndDraw(c, i);
            if (LeavesRange(s.PosX[i], s.VelX[i], low, highX)) s.VelX[i] = -s.VelX[i];
            if (LeavesRange(s.PosY[i], s.VelY[i], low, highY)) s.VelY[i] = -s.VelY[i];
            CountStep(s);
        }
    }
}

}  // namespace pellex
