#include "core/ColorCycle.h"

#include <cmath>

#include "core/Numeric.h"

namespace pellex {

namespace {

// cos(x) for 0 <= x <= 2 pi as sin(t), |t| <= pi/2, by its Taylor series to
// t^15: the terms left out stay below 1e-11.
inline double ShortCos(double x)
{
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr double kThreeHalvesPi = 4.71238898038469;
    const double t = x > 2.0 * kHalfPi ? x - kThreeHalvesPi : kHalfPi - x;
    const double t2 = t * t;
    double p = -1.0 / 1307674368000.0;
    p = p * t2 + 1.0 / 6227020800.0;
    p = p * t2 - 1.0 / 39916800.0;
    p = p * t2 + 1.0 / 362880.0;
    p = p * t2 - 1.0 / 5040.0;
    p = p * t2 + 1.0 / 120.0;
    p = p * t2 - 1.0 / 6.0;
    return t + t * t2 * p;
}

// The rare phases the series leaves undecided.
[[gnu::noinline]] int LevelOfLibraryCos(float phase)
{
    return static_cast<int>(RoundHalfEven(127.5 * (1.0 - std::cos(static_cast<double>(phase)))));
}

// Three levels per circle and sweep made the library cosine a good part of
// a tick. The short series is within 1e-11 of it, so wherever its level lies
// further than 1e-6 from a rounding boundary it is the library's level; the
// library decides the rest (a few phases in a million) and phases beyond a
// turn. Inline, the three channels' series run side by side.
[[gnu::always_inline]] inline int Level(float phase)
{
    // A phase can only stop being finite through a hand-loaded state; it then
    // gives a dark channel instead of an undefined conversion.
    if (!std::isfinite(phase)) return 0;
    const double x = std::fabs(static_cast<double>(phase));
    if (x <= 6.283185307179586) {
        constexpr double kMargin = 1e-6;
        const double v = 127.5 * (1.0 - ShortCos(x));  // within [-1e-8, 255 + 1e-8]
        const int nearest = static_cast<int>(v + 0.5);  // v + 0.5 > 0: truncation floors
        if (std::fabs(v - nearest) < 0.5 - kMargin) return nearest;
    }
    return LevelOfLibraryCos(phase);
}

}  // namespace

int PhaseToLevel(float phase)
{
    return Level(phase);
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
    s.CircleColor[i] = static_cast<Color>(Level(s.PhaseR[i]) + 256 * Level(s.PhaseG[i]) + 65536 * Level(s.PhaseB[i]));
}

}  // namespace pellex
