#include <cmath>

#include "rules/RuleSteps.h"
#include "core/LookAhead.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"

namespace pellex {

namespace {

// The leader flies straight and reflects off the screen edges, tested on its
// centre.
void StepLeader(SaverState& s)
{
    const float nx = NextCoordinate(s.PosX[1], s.VelX[1]);
    if (nx < 0.0f || nx > s.ScreenW) s.VelX[1] = -s.VelX[1];
    const float ny = NextCoordinate(s.PosY[1], s.VelY[1]);
    if (ny < 0.0f || ny > s.ScreenH) s.VelY[1] = -s.VelY[1];
}

// A follower steers towards where circle i - 1 will be after its next move
// (already updated in this sweep), at most at speed o.
void StepFollower(SaverState& s, int i, float o, float steer)
{
    const int t = i - 1;
    const float dx = F32(static_cast<double>(s.PosX[t]) + s.VelX[t] - s.PosX[i]);
    const float dy = F32(static_cast<double>(s.PosY[t]) + s.VelY[t] - s.PosY[i]);
    const double dist = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);

    // Closer than a pixel the direction is noise: keep the velocity. Then m is
    // below 1 and o is at least 1, so the cap does not apply either.
    double m = dist;
    if (dist >= 1.0) {
        s.VelX[i] = F32(s.VelX[i] + static_cast<double>(steer) * dx / dist);
        s.VelY[i] = F32(s.VelY[i] + static_cast<double>(steer) * dy / dist);
        m = std::sqrt(static_cast<double>(s.VelX[i]) * s.VelX[i] + static_cast<double>(s.VelY[i]) * s.VelY[i]);
    }
    if (m > o) {
        s.VelX[i] = F32(F32(static_cast<double>(o) * s.VelX[i]) / m);
        s.VelY[i] = F32(F32(static_cast<double>(o) * s.VelY[i]) / m);
    }

    // After the cap, so that a follower about to leave the screen is turned
    // back at a crawl whatever its speed.
    const float nx = NextCoordinate(s.PosX[i], s.VelX[i]);
    if (nx < 0.0f) {
        s.VelX[i] = 1.0f;
    } else if (nx > s.ScreenW) {
        s.VelX[i] = -1.0f;
    }
    const float ny = NextCoordinate(s.PosY[i], s.VelY[i]);
    if (ny < 0.0f) {
        s.VelY[i] = 1.0f;
    } else if (ny > s.ScreenH) {
        s.VelY[i] = -1.0f;
    }
}

}  // namespace

// Rule 4, "Chase": circle 1 leads, every other circle follows the one numbered
// below it. Counts sweeps, so every circle moves Speed times per tick.
void StepChase(SaverContext& c)
{
    SaverState& s = c.s;
    const float o = F32(0.28 * static_cast<double>(s.Diameter) + 1.0);  // speed limit of a follower
    const float steer = F32(3.0 * static_cast<double>(o));
    while (SweepBudgetLeft(c)) {
        const int n = CirclesInPlay(s);
        for (int i = 1; i <= n; ++i) {
            MoveAndDraw(c, i);
            if (i == 1) {
                StepLeader(s);
            } else {
                StepFollower(s, i, o, steer);
            }
        }
        CountStep(s);
    }
}

}  // namespace pellex
