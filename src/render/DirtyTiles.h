#pragma once
#include <cstdint>
#include <vector>

#include "render/PixelRect.h"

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
    // row, top to bottom and left to right (banded order);
    // clears the marks.
    std::vector<PixelRect> Take();
    // The same into `rects` (replacing its contents), which keeps its
    // capacity from tick to tick.
    void TakeInto(std::vector<PixelRect>& rects);

private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<std::uint8_t> marked_;
    // Per tile row, the first and one past the last column marked: a tick
    // marks a few small spots of a large grid, and Take reads only those.
    std::vector<int> rowFirst_;
    std::vector<int> rowEnd_;
    int firstRow_;
    int endRow_ = 0;
};

// Joins the rectangles of `banded` (in the order DirtyTiles gives) that lie
// one under the other with the same left edge and width, as a tick's outline
// moving up or down leaves them: the same pixels in fewer rectangles, so fewer
// requests to the X server. `merged` is replaced; `scratch` is working space
// kept between calls.
void MergeStacked(const std::vector<PixelRect>& banded, std::vector<PixelRect>& merged, std::vector<std::size_t>& scratch);

}  // namespace pellex
