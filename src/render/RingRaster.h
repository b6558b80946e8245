#pragma once
#include <cstdint>
#include <vector>

#include "render/PixelRect.h"

namespace pellex {

// A buffer of width x height 32-bit pixels, row after row.
struct PixelFrame {
    std::uint32_t* pixels;
    int width;
    int height;
};

// How an outline combines with the pixels it covers: each pixel becomes
// (pixel AND keep) XOR flip. Per bit that is one of "set 0, set 1, keep,
// invert", so any run of outlines over the same pixels composes into one pen.
struct RingPen {
    std::uint32_t keep;
    std::uint32_t flip;
    int width;  // below 1 draws one pixel wide

    // The pen replaces the pixel (`pixel` in the frame's layout).
    static constexpr RingPen Copy(std::uint32_t pixel, int width) { return {0, pixel, width}; }
    // The pixel becomes pen OR (NOT pixel), kept opaque: where the pen has a
    // colour bit the result has it, elsewhere the bit is inverted.
    static constexpr RingPen MergeNot(std::uint32_t pixel, int width)
    {
        return {~pixel & 0x00FFFFFFu, 0xFFFFFFFFu, width};
    }
    // This pen, then `later` over the same pixels.
    constexpr RingPen Then(const RingPen& later) const
    {
        return {keep & later.keep, (flip & later.keep) ^ later.flip, later.width};
    }
    // Whether the result does not depend on the pixel underneath.
    constexpr bool Opaque() const { return keep == 0; }
};

// The pixels of a width x height frame that the outline of RingRaster::Draw
// may reach, with a pixel to spare on every side for rounding; empty when it
// reaches none.
PixelRect RingReach(float x, float y, float radius, int penWidth, int width, int height);

// Columns from..to of row y.
struct PixelSpan {
    int y, from, to;
};

// Told of the runs of pixels an outline is about to combine with its pen,
// all of one outline at once (they share no pixel).
class SpanListener {
public:
    virtual void WillFill(const PixelFrame& frame, const std::vector<PixelSpan>& spans, const RingPen& pen) = 0;

protected:
    ~SpanListener() = default;
};

// Draws circle outlines into a pixel frame.
//
// An outline of radius r and pen width w covers the pixels whose centres lie
// at a distance d from the circle's centre with r - w/2 <= d < r + w/2. Each
// such pixel is combined with the pen exactly once, and the same outline in
// another colour covers exactly the same pixels.
//
// The half-widths of a ring's rows (two square roots per row) depend only on
// the radius, the pen width and where the centre lies within its pixel row;
// the saver draws thousands of outlines of one size a tick, and erases each
// at the place it drew it, so those rows are kept for reuse.
class RingRaster {
public:
    RingRaster();

    // Returns the rectangle of the pixels changed (empty when none).
    PixelRect Draw(const PixelFrame& frame, float x, float y, float radius, const RingPen& pen,
                   SpanListener* listener = nullptr);

    // Draws without the processor's wide registers from now on. Both ways
    // give the same pixels; the tests compare them.
    void DisableWideRegisters() { wideRegisters_ = false; }

private:
    // The half-widths of rows first.. of one ring: outer and hole, negative
    // where the row misses it.
    struct RowTable {
        double outer2 = 0.0, inner2 = 0.0, centreFraction = -1.0;
        int first = 0;
        std::uint64_t lastUse = 0;
        std::vector<double> outer, hole;
    };

    const RowTable* CachedRows(double outer, double outer2, double inner2, double centreFraction);

    static constexpr int kWays = 4;
    static constexpr int kSets = 16;
    std::vector<RowTable> cache_;
    std::uint64_t uses_ = 0;
    RowTable scratch_;  // rows of rings too large or too oddly placed to cache
    std::vector<PixelSpan> kept_;  // a ring's spans, for a listener
    bool wideRegisters_ = true;
};

}  // namespace pellex
