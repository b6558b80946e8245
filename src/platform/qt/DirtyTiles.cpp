/*
 * Keeps one byte per tile: Mark sets the bytes a rectangle touches, and Take turns them into
 * rectangles and clears them for the next round.
 */
#include "platform/qt/DirtyTiles.h"

#include <algorithm>

namespace pellex {

// Rounding up gives a partial tile at the edge: width 100 makes 7 columns, the last 4 pixels wide.
DirtyTiles::DirtyTiles(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + kTileSize - 1) / kTileSize),
      rows_((height_ + kTileSize - 1) / kTileSize),
      marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0)
{
}

void DirtyTiles::Mark(const PixelRect& r)
{
    const int left = std::max(r.left, 0);
    const int top = std::max(r.top, 0);
    const int right = std::min(r.right, width_);
    const int bottom = std::min(r.bottom, height_);
    if (left >= right || top >= bottom) return;
    // The right and bottom edges are exclusive, hence the - 1: a right edge of 32 ends in column
    // 1, not 2.
    for (int row = top / kTileSize; row <= (bottom - 1) / kTileSize; ++row) {
        std::uint8_t* cells = marked_.data() + static_cast<std::size_t>(row) * columns_;
        std::fill(cells + left / kTileSize, cells + (right - 1) / kTileSize + 1, std::uint8_t{1});
    }
    any_ = true;
}

std::vector<QRect> DirtyTiles::Take()
{
    std::vector<QRect> rects;
    if (!any_) return rects;
    for (int row = 0; row < rows_; ++row) {
        std::uint8_t* cells = marked_.data() + static_cast<std::size_t>(row) * columns_;
        const int y = row * kTileSize;
        const int h = std::min(kTileSize, height_ - y);
        for (int col = 0; col < columns_;) {
            if (!cells[col]) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < columns_ && cells[col]) cells[col++] = 0;
            const int x = first * kTileSize;
            // The last tile is clipped: at width 100, columns 5 and 6 give x 80 and width 20.
            rects.emplace_back(x, y, std::min(col * kTileSize, width_) - x, h);
        }
    }
    any_ = false;
    return rects;
}

}  // namespace pellex
