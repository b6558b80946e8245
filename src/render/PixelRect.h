/*
 * Half-open pixel rectangles with intersection and union, for bounding drawn areas and gathering
 * changed ones.
 */
#pragma once
#include <algorithm>

namespace pellex {

// A rectangle of pixels [left, right) x [top, bottom); empty when left >= right.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    static constexpr PixelRect FromSize(int x, int y, int width, int height)
    {
        return {x, y, x + width, y + height};
    }
    bool Empty() const { return left >= right || top >= bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Rectangles that do not overlap give left >= right or top >= bottom, which Empty() reports.
    PixelRect Intersected(const PixelRect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    void Unite(const PixelRect& other)
    {
        // An empty rectangle may carry stray coordinates, such as {800, 0, 0, 0}, that would
        // stretch the bounds, so it is left out.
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
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace pellex
