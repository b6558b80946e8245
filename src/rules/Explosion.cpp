#include <cmath>

#include "rules/RuleSteps.h"
#include "core/LookAhead.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"

namespace pellex {

namespace {

// Wipes the window and throws all 20 circles, also those out of play, from one
// random point at least half the radius inside every edge. The order of the
// draws is fixed: burst x, burst y, then VelX before VelY of each circle.
void Burst(SaverContext& c)
{
    SaverState& s = c.s;
    const double d = s.Diameter;
    c.surface.Clear(s.Style.BackColor);
    const double burstX = 0.5 * d + c.random.Next() * (s.ScreenW - d);
    const std::int16_t burstY = RoundToInt16(0.5 * d + c.random.Next() * (s.ScreenH - d));
    for (int i = 1; i <= kMaxCircles; ++i) {
        s.PosX[i] = F32(burstX);
        s.PosY[i] = burstY;
        s.VelX[i] = F32(1.2 * (0.5 - c.random.Next()) * d);
        s.VelY[i] = F32(1.2 * (0.5 - c.random.Next()) * d);
    }
}

// A circle still flies while it is fast along both axes; one that slides
// along an edge already counts as settled.
bool AnyFlying(const SaverState& s, int n, float threshold)
{
    bool flying = false;
    for (int i = 1; i <= n; ++i) {
        if (std::fabs(s.VelX[i]) > threshold && std::fabs(s.VelY[i]) > threshold) flying = true;
    }
    return flying;
}

}  // namespace

// Rule 9, "Explosion": bursts from random points; an edge stops the component
// that carried a circle there. NeedBurst carries the settled state from one
// sweep (and tick) to the next, so a burst always opens a sweep. Counts sweeps.
void StepExplosion(SaverContext& c)
{
    SaverState& s = c.s;
    const float threshold = F32(0.1 * static_cast<double>(s.Diameter));
    const float penWidth = c.s.Style.PenWidth;
    const float right = s.ScreenW;
    const float bottom = s.ScreenH;
    while (SweepBudgetLeft(c)) {
        if (s.NeedBurst != kFalse) Burst(c);
        const int n = CirclesInPlay(s);
        for (int i = 1; i <= n; ++i) {
            MoveAndDraw(c, i);
            const float nx = NextCoordinate(s.PosX[i], s.VelX[i]);
            if (nx < penWidth || nx > right) s.VelX[i] = 0.0f;
            const float ny = NextCoordinate(s.PosY[i], s.VelY[i]);
            if (ny < penWidth || ny > bottom) s.VelY[i] = 0.0f;
        }
        s.NeedBurst = AnyFlying(s, n, threshold) ? kFalse : kTrue;
        CountStep(s);
    }
}

}  // namespace pellex
