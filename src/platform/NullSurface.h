#pragma once
#include "platform/Surface.h"

namespace pellex {

// A window that keeps its properties and draws nothing: for runs where only
// the state matters.
class NullSurface final : public SurfaceWithProperties {
public:
    void DrawCircleOutline(float, float, float, Color) override {}
    void Clear() override {}
};

}  // namespace pellex
