#include "platform/RasterSurface.h"

#include <algorithm>
#include <cmath>

namespace pellex {

void PixelRect::Unite(const PixelRect& other)
{
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

RasterSurface::RasterSurface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ToPixel(kBlack)),
      spans_(static_cast<std::size_t>(height_))
{
}

std::uint32_t RasterSurface::ToPixel(Color color)
{
    const std::uint32_t red = color & 0xFF;
    const std::uint32_t green = (color >> 8) & 0xFF;
    const std::uint32_t blue = (color >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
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

void RasterSurface::Clear()
{
    std::fill(pixels_.begin(), pixels_.end(), ToPixel(backColor_));
    dirty_.Unite(PixelRect{0, 0, width_, height_});
}

void RasterSurface::FillSpan(std::uint32_t* row, int from, int to, std::uint32_t pen)
{
    if (rasterOp_ == kRopMergePenNot) {
        // OR and NOT work bit by bit, so the channel order does not matter.
        for (int x = from; x <= to; ++x) row[x] = 0xFF000000u | (pen | ~row[x]);
    } else {
        std::fill(row + from, row + to + 1, pen);
    }
}

namespace {

// floor(v) and ceil(v) clamped to [lo, hi], for integer bounds. Clamping
// first gives the same integer (floor and ceil are monotone and keep integers)
// and lets a truncation replace the library call, which the drawing loop
// would otherwise make four times per pixel row.
inline int FloorClamped(double v, int lo, int hi)
{
    v = std::min(std::max(v, static_cast<double>(lo)), static_cast<double>(hi));
    const int i = static_cast<int>(v);  // towards zero
    return i > v ? i - 1 : i;
}

inline int CeilClamped(double v, int lo, int hi)
{
    v = std::min(std::max(v, static_cast<double>(lo)), static_cast<double>(hi));
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

}  // namespace

// An outline of radius r and pen width w covers, in the pixel row at vertical
// distance dy from the centre, the columns whose centres lie strictly within
// sqrt((r + w/2)^2 - dy^2) of the centre, less those strictly within
// sqrt((r - w/2)^2 - dy^2). The row spans come first, in a loop without
// branches that the processor can run several rows at a time; the fills
// follow.
void RasterSurface::DrawCircleOutline(float x, float y, float radius, Color color)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return;
    if (width_ == 0 || height_ == 0) return;
    const double cx = x;
    const double cy = y;
    const double halfPen = std::max<int>(penWidth_, 1) / 2.0;
    const double outer = static_cast<double>(radius) + halfPen;
    const double inner = static_cast<double>(radius) - halfPen;
    if (outer <= 0.0) return;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0.0 ? inner * inner : 0.0;

    const double rowTop = std::floor(cy - 0.5 - outer) + 1.0;
    const double rowBottom = std::ceil(cy - 0.5 + outer) - 1.0;
    if (rowBottom < 0.0 || rowTop > height_ - 1.0) return;
    const int top = static_cast<int>(std::max(rowTop, 0.0));
    const int bottom = static_cast<int>(std::min(rowBottom, height_ - 1.0));

    const double left = cx - 0.5;
    RowSpan* spans = spans_.data();
    for (int py = top; py <= bottom; ++py) {
        const double dy = py + 0.5 - cy;
        const double t = outer2 - dy * dy;
        const double ti = inner2 - dy * dy;
        const double h = std::sqrt(std::max(t, 0.0));
        const double hHole = std::sqrt(std::max(ti, 0.0));
        RowSpan& sp = spans[py - top];
        sp.from = FloorClamped(left - h, -1, width_ - 1) + 1;
        sp.to = CeilClamped(left + h, 0, width_) - 1;
        sp.holeFrom = FloorClamped(left - hHole, sp.from - 1, sp.to) + 1;
        sp.holeTo = CeilClamped(left + hHole, sp.from, sp.to + 1) - 1;
        sp.to = t > 0.0 ? sp.to : -1;
        sp.holeTo = ti > 0.0 ? sp.holeTo : -1;
        sp.holeFrom = ti > 0.0 ? sp.holeFrom : 0;
    }

    const std::uint32_t pen = ToPixel(color);
    PixelRect touched{width_, top, 0, top};
    for (int py = top; py <= bottom; ++py) {
        const RowSpan& sp = spans[py - top];
        if (sp.from > sp.to) continue;
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(py) * width_;
        if (sp.holeFrom > sp.holeTo) {
            FillSpan(row, sp.from, sp.to, pen);
        } else {
            if (sp.from <= sp.holeFrom - 1) FillSpan(row, sp.from, sp.holeFrom - 1, pen);
            if (sp.holeTo + 1 <= sp.to) FillSpan(row, sp.holeTo + 1, sp.to, pen);
        }
        touched.left = std::min(touched.left, sp.from);
        touched.right = std::max(touched.right, sp.to + 1);
        touched.bottom = py + 1;
    }
    dirty_.Unite(touched);
}

}  // namespace pellex
