#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Number helpers shared by the engine. Formulas are evaluated in double from
// float32 operands; only what is stored (or explicitly formed as float32) is
// rounded to float32.

namespace pellex {

// Rounds a double result to float32, as storing into a float32 field does.
inline float F32(double v) { return static_cast<float>(v); }

// Round to nearest, ties to even (the default rounding mode is never changed).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// Half-to-even rounding into a signed 16-bit integer for values the engine
// computes itself. Out-of-range values saturate and NaN gives 0, so no
// setting, however odd, can make a conversion undefined.
inline std::int16_t RoundToInt16(double v)
{
    if (std::isnan(v)) return 0;
    const double r = RoundHalfEven(v);
    if (r >= 32767.0) return std::numeric_limits<std::int16_t>::max();
    if (r <= -32768.0) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(r);
}

}  // namespace pellex
