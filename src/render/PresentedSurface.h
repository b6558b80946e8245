#pragma once
#include <cstdint>

#include "render/RasterSurface.h"
#include "render/DirtyTiles.h"

namespace pellex {

// The surface the engine draws on in the saver: the raster surface, with each
// outline's changed pixels noted at once, so that the window repaints the
// tiles the outlines touched rather than their common bounding box. Given
// `memory`, it draws there (see RasterSurface).
class PresentedSurface final : public Surface {
public:
    PresentedSurface(int width, int height, std::uint32_t* memory = nullptr)
        : raster_(width, height, memory), tiles_(width, height)
    {
    }

    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        raster_.DrawCircleOutline(x, y, radius, color, style);
        tiles_.Mark(raster_.TakeDirtyRect());
    }
    void Clear(Color backColor) override
    {
        raster_.Clear(backColor);
        tiles_.Mark(raster_.TakeDirtyRect());
    }

    const RasterSurface& Raster() const { return raster_; }
    DirtyTiles& Changes() { return tiles_; }

private:
    RasterSurface raster_;
    DirtyTiles tiles_;
};

}  // namespace pellex
