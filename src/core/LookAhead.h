#pragma once
#include "core/Numeric.h"
#include "core/SaverState.h"

namespace pellex {

// Where a coordinate will be after the circle's next move, rounded to float32
// as the edge tests compare it.
inline float NextCoordinate(float pos, float vel) { return F32(static_cast<double>(pos) + vel); }

// Edge bounds inset by half the radius on every side, each rounded to float32.
struct HalfRadiusBounds {
    float low;
    float highX;
    float highY;
};

inline HalfRadiusBounds HalfRadiusBoundsOf(const SaverState& s)
{
    const double half = 0.5 * static_cast<double>(s.Diameter);
    return {F32(half), F32(s.ScreenW - half), F32(s.ScreenH - half)};
}

}  // namespace pellex
