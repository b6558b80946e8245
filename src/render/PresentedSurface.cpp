#include "render/PresentedSurface.h"

namespace pellex {

PresentedSurface::PresentedSurface(int width, int height, std::uint32_t* memory)
    : raster_(width, height, memory), tiles_(width, height), batch_(width, height), mask_(width, height)
{
    mask_.Reset(background_);
}

void PresentedSurface::DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style)
{
    ++outlinesThisTick_;
    if (!composing_) {
        ++drawnThisTick_;
        raster_.DrawCircleOutline(x, y, radius, color, style);
        tiles_.Mark(raster_.TakeDirtyRect());
        mask_.Invalidate();  // until composing pays again
        return;
    }
    batch_.Add(x, y, radius, RasterSurface::PenOf(color, style));
    if (batch_.Full()) DrawHeld();
}

// The held outlines are dropped: whatever they would have drawn, the clear
// covers. Where the mask knows the few parts off that background, only
// they are filled (a burst of circles clears the screen many times a
// second); the first clear fills and shows the whole frame.
void PresentedSurface::Clear(Color backColor)
{
    batch_.Clear();
    const std::uint32_t pixel = RasterSurface::ToPixel(backColor);
    if (mask_.Valid() && pixel == background_ && raster_.LastClearedWith(backColor)) {
        mask_.DifferingBlocks(blocks_);
        raster_.ClearWithin(backColor, blocks_);
        for (const PixelRect& r : blocks_) tiles_.Mark(r);
    } else {
        raster_.Clear(backColor);
        tiles_.Mark(raster_.TakeDirtyRect());
    }
    background_ = pixel;
    if (mask_.Valid()) mask_.Reset(background_);
}

void PresentedSurface::DrawHeld()
{
    const bool masking = mask_.Valid();
    const std::uint32_t background = background_;
    batch_.ForEachLive([&](const OutlineBatch::Outline& o) {
        ++heldThisTick_;
        if (((background & o.pen.keep) ^ o.pen.flip) == background) {
            ++keepingThisTick_;
            // A pen that keeps the background, over pixels that all hold it.
            if (masking && !mask_.AnyIn(o.reach)) return;
        }
        raster_.DrawRing(o.x, o.y, o.radius, o.pen, masking ? &mask_ : nullptr);
        const PixelRect changed = raster_.TakeDirtyRect();
        tiles_.Mark(changed);
        if (masking) mask_.Tidy(changed);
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
    // The mask pays where many composed rings keep the background, as with
    // erasing at high speeds; elsewhere keeping it up only costs, and it is
    // built again from the pixels (reading the whole frame) once such rings
    // come back in numbers.
    if (!composing_ || 4 * keepingThisTick_ < heldThisTick_) {
        mask_.Invalidate();
    } else if (!mask_.Valid() && keepingThisTick_ >= kRingsWorthAMask) {
        mask_.Rebuild(raster_.Pixels(), background_);
    }
    drawnLastTick_ = drawnThisTick_;
    outlinesThisTick_ = drawnThisTick_ = heldThisTick_ = keepingThisTick_ = 0;
}

}  // namespace pellex
