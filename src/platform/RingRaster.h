#pragma once
#include <cstdint>
#include <vector>

#include "platform/PixelRect.h"

namespace pellex {

// A buffer of width x height 32-bit pixels, row after row.
struct PixelFrame {
    std::uint32_t* pixels;
    int width;
    int height;
};

// How an outline combines with the pixels it covers.
struct RingPen {
    std::uint32_t pixel;  // in the frame's layout
    int width;            // below 1 draws one pixel wide
    bool mergeNot;        // pixel becomes pen OR (NOT pixel), kept opaque; else the pen replaces it
};

// Draws circle outlines into a pixel frame.
//
// An outline of radius r and pen width w covers the pixels whose centres lie
// at a distance d from the circle's centre with r - w/2 <= d < r + w/2. Each
// such pixel is combined with the pen exactly once, and the same outline in
// another colour covers exactly the same pixels.
//
// The spans of a ring's rows depend only on its radius, its pen width and
// where the centre lies within its pixel; the saver draws thousands of
// outlines of one size a tick and erases each where it drew it, so the spans
// of recent rings are kept, relative to the centre's pixel, for reuse.
class RingRaster {
public:
    RingRaster();

    // Returns the rectangle of the pixels changed (empty when none).
    PixelRect Draw(const PixelFrame& frame, float x, float y, float radius, const RingPen& pen);

    // Draws without the processor's wide registers from now on. Both ways
    // give the same pixels; the tests compare them.
    void DisableWideRegisters() { wideRegisters_ = false; }

private:
    // The spans of one ring relative to its centre's pixel: four columns of
    // `rows` cells (left span from, to; right span from, to), row 0 being
    // `first` rows below the centre's.
    struct SpanTable {
        double outer2 = 0.0, inner2 = 0.0, rowFraction = -1.0, columnFraction = -1.0;
        int first = 0;
        int rows = 0;
        bool movable = false;  // false: rounding may differ elsewhere, so the ring is drawn directly
        std::uint64_t lastUse = 0;
        std::vector<std::int32_t> spans;
    };

    SpanTable& KeptSpans(double outer, double outer2, double inner2, double rowFraction, double columnFraction);

    static constexpr int kWays = 4;
    static constexpr int kSets = 16;
    std::vector<SpanTable> cache_;
    std::uint64_t uses_ = 0;
    // The rows' half-widths, worked out afresh for each table or direct draw.
    std::vector<double> outerWidths_, holeWidths_;
    bool wideRegisters_ = true;
};

}  // namespace pellex
