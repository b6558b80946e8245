#include "render/OutlineBatch.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pellex {

namespace {

// Coarse enough that a ring of the dialog's sizes reaches a few cells, fine
// enough that rings apart on the screen rarely share one.
constexpr int kCellShift = 6;

// Twice the most outlines held, rounded to a power of two: probes stay short.
constexpr std::size_t kSlots = 2 * OutlineBatch::kMaxOutlines;

std::uint32_t TagOf(float x, float y, float radius, int penWidth)
{
    std::uint64_t h = std::bit_cast<std::uint32_t>(x);
    h = (h * 0x9E3779B97F4A7C15ull) ^ std::bit_cast<std::uint32_t>(y);
    h = (h * 0xD6E8FEB86659FD93ull) ^ std::bit_cast<std::uint32_t>(radius);
    h = (h * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint32_t>(penWidth);
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::uint32_t>(h >> 32);
}

bool SameGeometry(const OutlineBatch::Outline& o, float x, float y, float radius, int penWidth)
{
    // Equal bit patterns: the same numbers reach the ring raster.
    return std::bit_cast<std::uint32_t>(o.x) == std::bit_cast<std::uint32_t>(x) &&
           std::bit_cast<std::uint32_t>(o.y) == std::bit_cast<std::uint32_t>(y) &&
           std::bit_cast<std::uint32_t>(o.radius) == std::bit_cast<std::uint32_t>(radius) && o.pen.width == penWidth;
}

}  // namespace

OutlineBatch::OutlineBatch(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_(((width_ - 1) >> kCellShift) + 1),
      rows_(((height_ - 1) >> kCellShift) + 1),
      lastWriter_(static_cast<std::size_t>(std::max(columns_, 1)) * static_cast<std::size_t>(std::max(rows_, 1)), -1),
      slots_(kSlots, Slot{0, 0})
{
    outlines_.reserve(kMaxOutlines);
    usedSlots_.reserve(kMaxOutlines);
}

OutlineBatch::CellBox OutlineBatch::CellsOf(const PixelRect& reach)
{
    return {reach.left >> kCellShift, reach.top >> kCellShift, (reach.right - 1) >> kCellShift,
            (reach.bottom - 1) >> kCellShift};
}

std::size_t OutlineBatch::SlotOf(float x, float y, float radius, int penWidth, std::uint32_t tag) const
{
    std::size_t slot = tag & (kSlots - 1);
    while (slots_[slot].outline != 0) {
        if (slots_[slot].tag == tag && SameGeometry(outlines_[slots_[slot].outline - 1], x, y, radius, penWidth)) break;
        slot = (slot + 1) & (kSlots - 1);
    }
    return slot;
}

bool OutlineBatch::TouchedSince(const CellBox& box, std::int64_t index) const
{
    for (int r = box.top; r <= box.bottom; ++r) {
        const std::int64_t* cells = lastWriter_.data() + static_cast<std::size_t>(r) * columns_;
        for (int c = box.left; c <= box.right; ++c) {
            if (cells[c] > index) return true;
        }
    }
    return false;
}

void OutlineBatch::NoteWriter(const CellBox& box, std::int64_t index)
{
    for (int r = box.top; r <= box.bottom; ++r) {
        std::int64_t* cells = lastWriter_.data() + static_cast<std::size_t>(r) * columns_;
        std::fill(cells + box.left, cells + box.right + 1, index);
    }
}

void OutlineBatch::Add(float x, float y, float radius, const RingPen& pen)
{
    const PixelRect reach = RingReach(x, y, radius, pen.width, width_, height_);
    if (reach.Empty()) return;  // draws nothing
    const CellBox box = CellsOf(reach);
    const std::uint32_t tag = TagOf(x, y, radius, pen.width);
    const std::size_t slot = SlotOf(x, y, radius, pen.width, tag);
    if (slots_[slot].outline != 0) {
        const std::uint32_t earlier = slots_[slot].outline - 1;
        Outline& e = outlines_[earlier];
        if (!TouchedSince(box, firstOfBatch_ + earlier)) {
            // Nothing drawn since reaches its pixels: it may as well be drawn now.
            e.pen = e.pen.Then(pen);
            return;
        }
        // The later pen decides every bit of every pixel the earlier drew.
        if (pen.Opaque()) e.live = false;
    }
    const auto index = static_cast<std::uint32_t>(outlines_.size());
    outlines_.push_back({x, y, radius, pen, reach, true});
    if (slots_[slot].outline == 0) usedSlots_.push_back(static_cast<std::uint32_t>(slot));
    slots_[slot].tag = tag;
    slots_[slot].outline = index + 1;
    NoteWriter(box, firstOfBatch_ + index);
}

void OutlineBatch::Clear()
{
    for (const std::uint32_t slot : usedSlots_) slots_[slot].outline = 0;
    usedSlots_.clear();
    firstOfBatch_ += static_cast<std::int64_t>(outlines_.size());
    outlines_.clear();
}

}  // namespace pellex
