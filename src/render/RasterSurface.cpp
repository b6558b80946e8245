/*
 * Draws rings and clears into a pixel buffer while keeping two bounding rectangles. One gathers
 * what rings and Clear changed until TakeDirtyRect hands it out; the other gathers rings alone and
 * is emptied by each clear, so that clearing again in the same colour fills only that part.
 */
#include "render/RasterSurface.h"

#include <algorithm>
#include <cstdint>

namespace pellex {

// owned_ is declared before pixels_, so its buffer exists when pixels_ takes the address.
RasterSurface::RasterSurface(int width, int height, std::uint32_t* memory)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      owned_(memory != nullptr ? 0 : static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
      pixels_(memory != nullptr ? memory : owned_.data())
{
    std::fill_n(pixels_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ToPixel(kBlack));
}

Color RasterSurface::ToColor(std::uint32_t pixel)
{
    const std::uint32_t red = (pixel >> 16) & 0xFF;
    const std::uint32_t green = (pixel >> 8) & 0xFF;
    const std::uint32_t blue = pixel & 0xFF;
    return red | (green << 8) | (blue << 16);
}

Color RasterSurface::PixelAt(int x, int y) const
{
    return ToColor(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

PixelRect RasterSurface::TakeDirtyRect()
{
    const PixelRect r = dirty_;
    dirty_ = PixelRect{};
    return r;
}

void RasterSurface::Fill(const PixelRect& r, std::uint32_t pixel)
{
    const std::size_t stride = static_cast<std::size_t>(width_);
    for (int y = r.top; y < r.bottom; ++y) std::fill(pixels_ + y * stride + r.left, pixels_ + y * stride + r.right, pixel);
}

void RasterSurface::Clear(Color backColor)
{
    // After a black clear and one ring, another black clear fills only the ring's rectangle, while
    // a white one fills the frame.
    const PixelRect fill = LastClearedWith(backColor) ? drawnSinceClear_ : PixelRect{0, 0, width_, height_};
    Fill(fill, ToPixel(backColor));
    dirty_.Unite(fill);
    NoteCleared(backColor);
}

void RasterSurface::ClearWithin(Color backColor, const std::vector<PixelRect>& rects)
{
    const std::uint32_t pixel = ToPixel(backColor);
    for (const PixelRect& r : rects) Fill(r, pixel);
    // This forgets the drawn area, so a differing pixel left outside rects would also survive
    // later clears in this colour.
    NoteCleared(backColor);
}

// Every pixel now holds backColor.
void RasterSurface::NoteCleared(Color backColor)
{
    drawnSinceClear_ = PixelRect{};
    cleared_ = true;
    clearedWith_ = backColor;
}

void RasterSurface::DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style)
{
    DrawRing(x, y, radius, PenOf(color, style));
}

void RasterSurface::DrawRing(float x, float y, float radius, const RingPen& pen, SpanListener* listener)
{
    // The rectangle returned is clipped to the frame, which keeps a later Fill of it in bounds.
    const PixelRect drawn = rings_.Draw(PixelFrame{pixels_, width_, height_}, x, y, radius, pen, listener);
    dirty_.Unite(drawn);
    drawnSinceClear_.Unite(drawn);
}

}  // namespace pellex
