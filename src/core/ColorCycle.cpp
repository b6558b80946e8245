#include "core/ColorCycle.h"

#include <cmath>

#include "core/Numeric.h"

namespace pellex {

namespace {

constexpr double kTurn = 6.283185307179586;  // 2 pi, rounded

// cos(x) for 0 <= x <= 2 pi as sin(t), |t| <= pi/2, by its Taylor series to
// t^13: the terms left out stay below 1e-9. The series in t^2 is summed in
// pairs (Estrin's scheme), so that its steps run side by side.
inline double ShortCos(double x)
{
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr double kThreeHalvesPi = 4.71238898038469;
    const double t = x > 2.0 * kHalfPi ? x - kThreeHalvesPi : kHalfPi - x;
    const double u = t * t;
    const double u2 = u * u;
    const double a = -1.0 / 6.0 + u * (1.0 / 120.0);
    const double b = -1.0 / 5040.0 + u * (1.0 / 362880.0);
    const double c = -1.0 / 39916800.0 + u * (1.0 / 6227020800.0);
    return t + (t * u) * (a + u2 * (b + u2 * c));
}

// What the series makes of a phase: the level it gives and whether that is
// for certain the library cosine's. The series is within 1e-9 of the
// cosine, so a level further than 1e-6 from a rounding boundary is; phases
// beyond a turn, or not numbers, are left to the library.
struct SeriesLevel {
    int level;
    bool sure;
};

[[gnu::always_inline]] inline SeriesLevel LevelBySeries(float phase)
{
    constexpr double kMargin = 1e-6;
    const double x = std::fabs(static_cast<double>(phase));
    const bool within = x <= kTurn;  // false for a NaN
    const double v = within ? 127.5 * (1.0 - ShortCos(x)) : 0.0;  // within [-1e-7, 255 + 1e-7]
    const int nearest = static_cast<int>(v + 0.5);                // v + 0.5 > 0: truncation floors
    return {nearest, within && std::fabs(v - nearest) < 0.5 - kMargin};
}

// The library's level, for the few phases the series leaves open.
[[gnu::noinline]] int LibraryLevel(float phase)
{
    // A phase can only stop being finite through a hand-loaded state; it then
    // gives a dark channel instead of an undefined conversion.
    if (!std::isfinite(phase)) return 0;
    return static_cast<int>(RoundHalfEven(127.5 * (1.0 - std::cos(static_cast<double>(phase)))));
}

// The series' level where it is sure, else the library's.
inline int Decided(SeriesLevel s, float phase)
{
    return s.sure ? s.level : LibraryLevel(phase);
}

void AdvancePhase(float& phase, float step, float twoPi)
{
    phase = F32(static_cast<double>(phase) + step);
    if (phase > twoPi) phase = F32(static_cast<double>(phase) - twoPi);  // once; equality stays
}

}  // namespace

int PhaseToLevel(float phase)
{
    return Decided(LevelBySeries(phase), phase);
}

// Three levels per circle and sweep made the library cosine a good part of
// a tick. The three channels' series run side by side before any is decided.
void AdvanceColor(SaverState& s, int i)
{
    AdvancePhase(s.PhaseR[i], s.PhaseStepR[i], s.TwoPi);
    AdvancePhase(s.PhaseG[i], s.PhaseStepG[i], s.TwoPi);
    AdvancePhase(s.PhaseB[i], s.PhaseStepB[i], s.TwoPi);
    const SeriesLevel r = LevelBySeries(s.PhaseR[i]);
    const SeriesLevel g = LevelBySeries(s.PhaseG[i]);
    const SeriesLevel b = LevelBySeries(s.PhaseB[i]);
    s.CircleColor[i] = static_cast<Color>(Decided(r, s.PhaseR[i]) + 256 * Decided(g, s.PhaseG[i]) +
                                          65536 * Decided(b, s.PhaseB[i]));
}

}  // namespace pellex
