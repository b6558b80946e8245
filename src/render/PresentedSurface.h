#pragma once
#include <cstdint>

#include "render/DirtyTiles.h"
#include "render/OutlineBatch.h"
#include "render/RasterSurface.h"

namespace pellex {

// The surface the engine draws on in the saver: the raster surface, with each
// outline's changed pixels noted, so that the window repaints the tiles the
// outlines touched rather than their common bounding box. Given `memory`, it
// draws there (see RasterSurface).
//
// Outlines reach the pixels when the tick ends (Flush), composed as
// OutlineBatch composes them; the pixels are then those of drawing each
// outline at once.
class PresentedSurface final : public Surface {
public:
    PresentedSurface(int width, int height, std::uint32_t* memory = nullptr)
        : raster_(width, height, memory), tiles_(width, height), batch_(width, height)
    {
    }

    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        batch_.Add(x, y, radius, RasterSurface::PenOf(color, style));
        if (batch_.Full()) Flush();
    }
    // The held outlines are dropped: whatever they would have drawn, the
    // clear covers.
    void Clear(Color backColor) override
    {
        batch_.Clear();
        raster_.Clear(backColor);
        tiles_.Mark(raster_.TakeDirtyRect());
    }
    void Flush() override
    {
        batch_.ForEachLive([this](const OutlineBatch::Outline& o) {
            raster_.DrawRing(o.x, o.y, o.radius, o.pen);
            tiles_.Mark(raster_.TakeDirtyRect());
        });
        batch_.Clear();
    }

    const RasterSurface& Raster() const { return raster_; }
    DirtyTiles& Changes() { return tiles_; }

private:
    RasterSurface raster_;
    DirtyTiles tiles_;
    OutlineBatch batch_;
};

}  // namespace pellex
