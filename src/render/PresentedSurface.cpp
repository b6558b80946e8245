#include "render/PresentedSurface.h"

namespace pellex {

PresentedSurface::PresentedSurface(int width, int height, std::uint32_t* memory)
    : raster_(width, height, memory), tiles_(width, height), batch_(width, height)
{
}

void PresentedSurface::DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style)
{
    ++outlinesThisTick_;
    if (!composing_) {
        raster_.DrawCircleOutline(x, y, radius, color, style);
        tiles_.Mark(raster_.TakeDirtyRect());
        return;
    }
    batch_.Add(x, y, radius, RasterSurface::PenOf(color, style));
    if (batch_.Full()) DrawHeld();
}

// The held outlines are dropped: whatever they would have drawn, the clear
// covers.
void PresentedSurface::Clear(Color backColor)
{
    batch_.Clear();
    raster_.Clear(backColor);
    tiles_.Mark(raster_.TakeDirtyRect());
}

void PresentedSurface::DrawHeld()
{
    batch_.ForEachLive([this](const OutlineBatch::Outline& o) {
        raster_.DrawRing(o.x, o.y, o.radius, o.pen);
        tiles_.Mark(raster_.TakeDirtyRect());
        ++drawnThisTick_;
    });
    batch_.Clear();
}

void PresentedSurface::Flush()
{
    if (composing_) {
        DrawHeld();
        // Composing pays when it spares at least a quarter of the rings.
        if (4 * (outlinesThisTick_ - drawnThisTick_) < outlinesThisTick_) {
            composing_ = false;
            ticksUntilTry_ = kTicksBetweenTries - 1;
        }
    } else if (--ticksUntilTry_ <= 0) {
        composing_ = true;
    }
    outlinesThisTick_ = drawnThisTick_ = 0;
}

}  // namespace pellex
