/*
 * Records changed areas as one byte per tile and hands them back as rectangles, clearing the
 * record on the way. Marking also widens column bounds per tile row and row bounds for the whole
 * grid; these enclose every marked tile, so taking scans nothing outside them. MergeStacked holds
 * no state of its own and works on a list in the order that taking produces.
 */
#include "render/DirtyTiles.h"

#include <algorithm>
#include <cstring>

namespace pellex {

// Sizes round up, so a width of 100 has 7 columns, the last 4 pixels wide. The bounds start
// inverted (first at the maximum, end at 0), which means empty and lets Mark use plain min and
// max.
DirtyTiles::DirtyTiles(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + kTileSize - 1) / kTileSize),
      rows_((height_ + kTileSize - 1) / kTileSize),
      marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0),
      rowFirst_(static_cast<std::size_t>(rows_), columns_),
      rowEnd_(static_cast<std::size_t>(rows_), 0),
      firstRow_(rows_)
{
}

void DirtyTiles::Mark(const PixelRect& r)
{
    const int left = std::max(r.left, 0);
    const int top = std::max(r.top, 0);
    const int right = std::min(r.right, width_);
    const int bottom = std::min(r.bottom, height_);
    if (left >= right || top >= bottom) return;
    const int firstColumn = left / kTileSize;
    // Right edges are exclusive: columns 10 to 33 mark tiles 0 to 2, while a right edge of 32
    // stops after tile 1.
    const int endColumn = (right - 1) / kTileSize + 1;
    const int firstRow = top / kTileSize;
    const int endRow = (bottom - 1) / kTileSize + 1;
    for (int row = firstRow; row < endRow; ++row) {
        std::uint8_t* cells = marked_.data() + static_cast<std::size_t>(row) * columns_;
        // The value must be exactly 1, since TakeInto searches for that byte.
        std::fill(cells + firstColumn, cells + endColumn, std::uint8_t{1});
        rowFirst_[row] = std::min(rowFirst_[row], firstColumn);
        rowEnd_[row] = std::max(rowEnd_[row], endColumn);
    }
    firstRow_ = std::min(firstRow_, firstRow);
    endRow_ = std::max(endRow_, endRow);
}

std::vector<PixelRect> DirtyTiles::Take()
{
    std::vector<PixelRect> rects;
    TakeInto(rects);
    return rects;
}

void DirtyTiles::TakeInto(std::vector<PixelRect>& rects)
{
    rects.clear();
    for (int row = firstRow_; row < endRow_; ++row) {
        const int first = rowFirst_[row];
        const int end = rowEnd_[row];
        if (first >= end) continue;
        std::uint8_t* cells = marked_.data() + static_cast<std::size_t>(row) * columns_;
        const int y = row * kTileSize;
        const int h = std::min(kTileSize, height_ - y);
        for (int col = first; col < end;) {
            // The bounds may enclose gaps: with only tiles 1 and 5 marked, the search jumps from 2
            // to 5 and two rectangles result.
            const void* next = std::memchr(cells + col, 1, static_cast<std::size_t>(end - col));
            if (next == nullptr) break;
            const int runFirst = static_cast<int>(static_cast<const std::uint8_t*>(next) - cells);
            col = runFirst;
            while (col < end && cells[col]) cells[col++] = 0;
            const int x = runFirst * kTileSize;
            // The last column may be cut by the edge: at a width of 100, tiles 5 and 6 give x = 80
            // and a width of 20, not 32.
            rects.push_back(PixelRect::FromSize(x, y, std::min(col * kTileSize, width_) - x, h));
        }
        // Back to the inverted, empty bounds, so that the next Mark starts afresh.
        rowFirst_[row] = columns_;
        rowEnd_[row] = 0;
    }
    firstRow_ = rows_;
    endRow_ = 0;
}

void MergeStacked(const std::vector<PixelRect>& banded, std::vector<PixelRect>& merged, std::vector<std::size_t>& scratch)
{
    merged.clear();
    scratch.clear();
    // scratch holds the indexes in `merged` of the rectangles ending at the
    // previous band's bottom, left to right, then those of the current band.
    std::size_t i = 0;
    while (i < banded.size()) {
        const int top = banded[i].top;
        const std::size_t above = scratch.size();
        std::size_t p = 0;
        // Both bands run left to right, so p only moves forward and each band pair is matched in
        // one pass.
        for (; i < banded.size() && banded[i].top == top; ++i) {
            const PixelRect& r = banded[i];
            while (p < above && merged[scratch[p]].left < r.left) ++p;
            if (p < above) {
                PixelRect& o = merged[scratch[p]];
                // The bottom must meet the top as well: 0 to 16 and 16 to 32 with equal sides join
                // into 0 to 32, and any other difference starts a new rectangle.
                if (o.left == r.left && o.right == r.right && o.bottom == r.top) {
                    o.bottom = r.bottom;
                    scratch.push_back(scratch[p++]);
                    continue;
                }
            }
            // An index stays good when `merged` reallocates as it grows; a pointer would not.
            scratch.push_back(merged.size());
            merged.push_back(r);
        }
        // Drops the previous band's entries, leaving the current band's as the ones to match next.
        scratch.erase(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(above));
    }
}

}  // namespace pellex
