#pragma once
#include <cstdint>
#include <vector>

#include <QRect>

#include "platform/RasterSurface.h"

namespace pellex {

// Which parts of the screen changed since the last present, on a grid of
// square tiles. One bounding box over a tick's outlines would often span most
// of the screen; the tiles keep each repaint close to the pixels drawn, at a
// cost that does not grow with the number of outlines.
class DirtyTiles {
public:
    // Small enough that a ring of the default size marks not much more than
    // itself, large enough that a tick needs few requests to the X server.
    static constexpr int kTileSize = 16;

    DirtyTiles(int width, int height);

    void Mark(const PixelRect& r);
    // The marked tiles as rectangles in pixels, one per run of tiles in a
    // row, top to bottom and left to right (the banded order QRegion takes);
    // clears the marks.
    std::vector<QRect> Take();

private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<std::uint8_t> marked_;
    bool any_ = false;
};

}  // namespace pellex
