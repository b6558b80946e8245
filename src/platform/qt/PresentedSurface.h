#pragma once
#include "platform/RasterSurface.h"
#include "platform/qt/DirtyTiles.h"

namespace pellex {

// The surface the engine draws on in the saver: the raster surface, with each
// outline's changed pixels noted at once, so that the window repaints the
// tiles the outlines touched rather than their common bounding box.
class PresentedSurface final : public ForwardingSurface {
public:
    // raster_ is built before the base uses it: the base only keeps a reference.
    PresentedSurface(int width, int height)
        : ForwardingSurface(raster_), raster_(width, height), tiles_(width, height)
    {
    }

    void DrawCircleOutline(float x, float y, float radius, Color color) override
    {
        raster_.DrawCircleOutline(x, y, radius, color);
        tiles_.Mark(raster_.TakeDirtyRect());
    }
    void Clear() override
    {
        raster_.Clear();
        tiles_.Mark(raster_.TakeDirtyRect());
    }

    const RasterSurface& Raster() const { return raster_; }
    DirtyTiles& Changes() { return tiles_; }

private:
    RasterSurface raster_;
    DirtyTiles tiles_;
};

}  // namespace pellex
