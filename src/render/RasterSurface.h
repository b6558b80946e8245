#pragma once
#include <cstdint>
#include <vector>

#include "core/Surface.h"
#include "render/PixelRect.h"
#include "render/RingRaster.h"

namespace pellex {

// The saver window's drawing in memory: a width x height buffer of 32-bit
// pixels 0xFFRRGGBB, the layout Qt's RGB32 images use, so a window can show
// it without converting.
//
// Outlines are drawn as RingRaster draws them. A clear fills only what was
// drawn since the clear before, unless the background colour changed.
class RasterSurface : public Surface {
public:
    // Draws into `memory`, width x height pixels row after row, when given:
    // the buffer a display reads, so that nothing copies the frame. The
    // caller keeps it for the surface's lifetime and writes nothing into it
    // (a clear fills only what was drawn). Otherwise draws into its own.
    // Either way the surface starts black.
    RasterSurface(int width, int height, std::uint32_t* memory = nullptr);
    // A copy would draw into the original's pixels.
    RasterSurface(const RasterSurface&) = delete;
    RasterSurface& operator=(const RasterSurface&) = delete;
    RasterSurface(RasterSurface&&) = default;
    RasterSurface& operator=(RasterSurface&&) = default;

    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override;
    void Clear(Color backColor) override;
    // Whether the last clear was in this colour: then only what was drawn
    // since differs from it. Until the first, the whole frame is still to
    // be shown.
    bool LastClearedWith(Color backColor) const { return cleared_ && clearedWith_ == backColor; }
    // The same clear where every pixel outside `rects` already holds
    // backColor: fills only those. Leaves the dirty rectangle to the caller,
    // who knows the parts.
    void ClearWithin(Color backColor, const std::vector<PixelRect>& rects);
    // The outline of DrawCircleOutline with any pen, composed ones included.
    void DrawRing(float x, float y, float radius, const RingPen& pen, SpanListener* listener = nullptr);
    // The pen DrawCircleOutline draws with (inline: thousands a tick).
    static RingPen PenOf(Color color, const DrawStyle& style)
    {
        return style.Rop == RasterOp::MergePenNot ? RingPen::MergeNot(ToPixel(color), style.PenWidth)
                                                  : RingPen::Copy(ToPixel(color), style.PenWidth);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Pixels() const { return pixels_; }
    // The pixel as a colour red + 256 * green + 65536 * blue.
    Color PixelAt(int x, int y) const;

    // Draws without the processor's wide registers from now on. Both ways
    // give the same pixels; the tests compare them.
    void DisableWideRegisters() { rings_.DisableWideRegisters(); }

    // The part of the buffer changed since the last call.
    PixelRect TakeDirtyRect();

    // Converts between colours and the buffer's pixel layout.
    static std::uint32_t ToPixel(Color color)
    {
        const std::uint32_t red = color & 0xFF;
        const std::uint32_t green = (color >> 8) & 0xFF;
        const std::uint32_t blue = (color >> 16) & 0xFF;
        return 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
    static Color ToColor(std::uint32_t pixel);

private:
    void Fill(const PixelRect& r, std::uint32_t pixel);
    void NoteCleared(Color backColor);

    int width_;
    int height_;
    std::vector<std::uint32_t> owned_;  // empty when drawing into the caller's memory
    std::uint32_t* pixels_;
    RingRaster rings_;
    PixelRect dirty_;
    // What was drawn since the last clear, and that clear's colour: outside
    // the rectangle every pixel still holds it.
    PixelRect drawnSinceClear_;
    bool cleared_ = false;
    Color clearedWith_ = kBlack;
};

}  // namespace pellex
