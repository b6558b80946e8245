#pragma once
#include <cstdint>
#include <vector>

#include "render/BackgroundMask.h"
#include "render/DirtyTiles.h"
#include "render/OutlineBatch.h"
#include "render/RasterSurface.h"

namespace pellex {

// The surface the engine draws on in the saver: the raster surface, with each
// outline's changed pixels noted, so that the window repaints the tiles the
// outlines touched rather than their common bounding box. Given `memory`, it
// draws there (see RasterSurface).
//
// A tick's outlines reach the pixels when the tick ends (Flush), composed as
// OutlineBatch composes them; the pixels are those of drawing each outline
// at once. Where composing spares little (trails: every ring at a new place)
// its bookkeeping would only add, so after such a tick outlines are drawn at
// once, and composing is tried again every kTicksBetweenTries ticks.
class PresentedSurface final : public Surface {
public:
    static constexpr int kTicksBetweenTries = 64;
    // Composed rings a tick that keep the background, from which the mask
    // is worth building: a few rings cost less than reading the frame.
    static constexpr int kRingsWorthAMask = 64;

    PresentedSurface(int width, int height, std::uint32_t* memory = nullptr);

    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override;
    void Clear(Color backColor) override;
    void Flush() override;

    const RasterSurface& Raster() const { return raster_; }
    DirtyTiles& Changes() { return tiles_; }
    // Whether this tick's outlines are held back and composed.
    bool Composing() const { return composing_; }
    // Whether composed rings that would change no pixel are being left out.
    bool Masking() const { return mask_.Valid(); }
    // The rings the last tick put into the pixels.
    long long RingsDrawnLastTick() const { return drawnLastTick_; }

private:
    void DrawHeld();

    RasterSurface raster_;
    DirtyTiles tiles_;
    OutlineBatch batch_;
    // Kept while composing spares rings that keep the background; drawing
    // outlines at once does not keep it.
    BackgroundMask mask_;
    std::uint32_t background_ = RasterSurface::ToPixel(kBlack);  // the last clear's, as a pixel
    std::vector<PixelRect> blocks_;  // kept for its capacity
    bool composing_ = true;
    int ticksUntilTry_ = 0;
    long long outlinesThisTick_ = 0;
    long long drawnThisTick_ = 0;
    long long drawnLastTick_ = 0;
    // Composed outlines, and those whose pen keeps the background.
    long long heldThisTick_ = 0;
    long long keepingThisTick_ = 0;
};

}  // namespace pellex
