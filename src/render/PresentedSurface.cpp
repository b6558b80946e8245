#include "render/PresentedSurface.h"

namespace pellex {

PresentedSurface::PresentedSurface(int width, int height, std::uint32_t* memory)
    : raster_(width, height, memory), tiles_(width, height), batch_(width, height), mask_(width, height)
{
    mask_.Reset(RasterSurface::ToPixel(kBlack));
}

void PresentedSurface::DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style)
{
    ++outlinesThisTick_;
    if (!composing_) {
        raster_.DrawCircleOutline(x, y, radius, color, style);
        tiles_.Mark(raster_.TakeDirtyRect());
        mask_.Invalidate();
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
    mask_.Reset(RasterSurface::ToPixel(backColor));
}

void PresentedSurface::DrawHeld()
{
    if (!mask_.Valid()) mask_.Rebuild(raster_.Pixels(), mask_.Background());
    const std::uint32_t background = mask_.Background();
    batch_.ForEachLive([&](const OutlineBatch::Outline& o) {
        // A pen that keeps the background, over pixels that all hold it.
        if (((background & o.pen.keep) ^ o.pen.flip) == background &&
            !mask_.AnyIn(o.reach)) {
            return;
        }
        raster_.DrawRing(o.x, o.y, o.radius, o.pen, &mask_);
        const PixelRect changed = raster_.TakeDirtyRect();
        tiles_.Mark(changed);
        mask_.Tidy(changed);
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
