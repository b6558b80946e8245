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
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ToPixel(kBlack))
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

// First and last pixel column whose centre lies strictly within half-width h
// of cx, clamped to [lo, hi]; from > to when none.
void SpanWithin(double cx, double h, int lo, int hi, int& from, int& to)
{
    const double a = std::floor(cx - 0.5 - h) + 1.0;
    const double b = std::ceil(cx - 0.5 + h) - 1.0;
    from = static_cast<int>(std::clamp(a, static_cast<double>(lo) - 1.0, static_cast<double>(hi) + 1.0));
    to = static_cast<int>(std::clamp(b, static_cast<double>(lo) - 1.0, static_cast<double>(hi) + 1.0));
    from = std::max(from, lo);
    to = std::min(to, hi);
}

}  // namespace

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

    const std::uint32_t pen = ToPixel(color);
    PixelRect touched{width_, top, 0, top};
    for (int py = top; py <= bottom; ++py) {
        const double dy = py + 0.5 - cy;
        const double t = outer2 - dy * dy;
        if (t <= 0.0) continue;
        int from = 0, to = -1;
        SpanWithin(cx, std::sqrt(t), 0, width_ - 1, from, to);
        if (from > to) continue;
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(py) * width_;
        const double ti = inner2 - dy * dy;
        int innerFrom = 0, innerTo = -1;
        if (ti > 0.0) SpanWithin(cx, std::sqrt(ti), from, to, innerFrom, innerTo);
        if (innerFrom > innerTo) {
            FillSpan(row, from, to, pen);
        } else {
            if (from <= innerFrom - 1) FillSpan(row, from, innerFrom - 1, pen);
            if (innerTo + 1 <= to) FillSpan(row, innerTo + 1, to, pen);
        }
        touched.left = std::min(touched.left, from);
        touched.right = std::max(touched.right, to + 1);
        touched.bottom = py + 1;
    }
    dirty_.Unite(touched);
}

}  // namespace pellex
