#pragma once
#include "core/Surface.h"

namespace pellex {

// Draws nothing: for runs where only the state matters.
class NullSurface final : public Surface {
public:
    void DrawCircleOutline(float, float, float, Color, const DrawStyle&) override {}
    void Clear(Color) override {}
};

}  // namespace pellex
