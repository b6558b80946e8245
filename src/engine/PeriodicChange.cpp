/*
 * Redraws the random colour steps and velocities of a running animation, for circles numbered from
 * 1.
 */
#include "engine/PeriodicChange.h"

#include <cmath>

#include "core/Numeric.h"

namespace pellex {

namespace {

// 0.5 * r^7 * TwoPi: strongly skewed towards slow steps.
float RandomPhaseStep(SaverContext& c)
{
    // A draw of 0.5 gives about 0.025; the limit is half of TwoPi.
    const double r = c.random.Next();
    return F32(0.5 * std::pow(r, 7.0) * c.s.TwoPi);
}

void NewRandomSteps(SaverContext& c, int j)
{
    c.s.PhaseStepR[j] = RandomPhaseStep(c);
    c.s.PhaseStepG[j] = RandomPhaseStep(c);
    c.s.PhaseStepB[j] = RandomPhaseStep(c);
}

}  // namespace

void PeriodicChange(SaverContext& c)
{
    SaverState& s = c.s;
    if (s.ChangeMode == Stored(ChangeMode::Auto)) {
        for (int j = 1; j <= kMaxCircles; ++j) NewRandomSteps(c, j);
    } else if (s.ChangeMode == Stored(ChangeMode::Auto2)) {
        // One set of draws is shared, so every circle's colour phases advance equally.
        NewRandomSteps(c, 1);
        for (int j = 2; j <= kMaxCircles; ++j) {
            s.PhaseStepR[j] = s.PhaseStepR[1];
            s.PhaseStepG[j] = s.PhaseStepG[1];
            s.PhaseStepB[j] = s.PhaseStepB[1];
        }
    }
    if (s.ChangeAngle == 1) {
        for (int j = 1; j <= kMaxCircles; ++j) {
            // With a diameter of 50, a draw of 0.25 gives -25. Y draws before X, so swapping the
            // lines changes what a seed produces.
            s.VelY[j] = F32((2.0 * c.random.Next() - 1.0) * s.Diameter);
            s.VelX[j] = F32((2.0 * c.random.Next() - 1.0) * s.Diameter);
        }
    }
}

}  // namespace pellex
