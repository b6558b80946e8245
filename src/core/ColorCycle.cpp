#include "core/ColorCycle.h"

#include <cmath>

#include "core/Numeric.h"

namespace pellex {

int PhaseToLevel(float phase)
{
    // A phase can only stop being finite through a hand-loaded state; it then
    // gives a dark channel instead of an undefined conversion.
    if (!std::isfinite(phase)) return 0;
    return static_cast<int>(RoundHalfEven(127.5 * (1.0 - std::cos(static_cast<double>(phase)))));
}

namespace {

void AdvancePhase(float& phase, float step, float twoPi)
{
    phase = F32(static_cast<double>(phase) + step);
    if (phase > twoPi) phase = F32(static_cast<double>(phase) - twoPi);  // once; equality stays
}

}  // namespace

void AdvanceColor(SaverState& s, int i)
{
    AdvancePhase(s.PhaseR[i], s.PhaseStepR[i], s.TwoPi);
    AdvancePhase(s.PhaseG[i], s.PhaseStepG[i], s.TwoPi);
    AdvancePhase(s.PhaseB[i], s.PhaseStepB[i], s.TwoPi);
    s.CircleColor[i] = static_cast<Color>(PhaseToLevel(s.PhaseR[i]) + 256 * PhaseToLevel(s.PhaseG[i]) +
                                          65536 * PhaseToLevel(s.PhaseB[i]));
}

}  // namespace pellex
