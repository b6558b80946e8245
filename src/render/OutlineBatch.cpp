#include "render/OutlineBatch.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pellex {

namespace {

// Coarse enough that a ring of the dialog's sizes reaches a few cells, fine
// enough that rings apart on the screen rarely share one.
constexpr int kCellShift = 6;

// 16 KB, small enough to stay in the cache while the thread sleeps between
// ticks. Each set keeps its newest geometries: the ring erased a sweep after
// it was drawn, a few dozen outlines later, finds it unless four newer ones
// came to the same set meanwhile (about once in a million).
constexpr std::size_t kSets = 512;

// Rings a sweep apart differ in a few low bits of their numbers: a full mix
// (MurmurHash3's finaliser) spreads them over the slots.
std::uint32_t TagOf(float x, float y, float radius, int penWidth)
{
    std::uint64_t k = (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(x)) << 32) ^
                      std::bit_cast<std::uint32_t>(y);
    k ^= (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(radius)) * 0x9E3779B97F4A7C15ull) ^
         static_cast<std::uint32_t>(penWidth);
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    k ^= k >> 33;
    return static_cast<std::uint32_t>(k);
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
      sets_(kSets)
{
    outlines_.reserve(kMaxOutlines);
}

OutlineBatch::CellBox OutlineBatch::CellsOf(const PixelRect& reach)
{
    return {reach.left >> kCellShift, reach.top >> kCellShift, (reach.right - 1) >> kCellShift,
            (reach.bottom - 1) >> kCellShift};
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
    const std::uint32_t tag = TagOf(x, y, radius, pen.width);
    SlotSet& set = sets_[tag & (kSets - 1)];
    const std::size_t held = outlines_.size();
    const auto next = static_cast<std::uint32_t>(firstOfBatch_ + static_cast<std::int64_t>(held));
    // Ways with the tag, found without a branch per way: which way holds the
    // geometry is anyone's guess.
    unsigned hits = 0;
    for (std::size_t w = 0; w < kWays; ++w) hits |= static_cast<unsigned>(set.tag[w] == tag) << w;
    std::size_t way = kWays;
    std::size_t earlier = 0;
    for (; hits != 0; hits &= hits - 1) {
        const auto w = static_cast<std::size_t>(std::countr_zero(hits));
        // Its index in this batch, if it is of this batch; the geometry
        // itself decides, so a number from long ago that wrapped does no harm.
        earlier = set.sequence[w] - static_cast<std::uint32_t>(firstOfBatch_);
        if (earlier < held && SameGeometry(outlines_[earlier], x, y, radius, pen.width)) {
            way = w;
            break;
        }
    }
    PixelRect reach;
    if (way < kWays) {
        Outline& e = outlines_[earlier];
        reach = e.reach;  // the same geometry reaches the same pixels
        if (!TouchedSince(CellsOf(reach), firstOfBatch_ + static_cast<std::int64_t>(earlier))) {
            // Nothing drawn since reaches its pixels: it may as well be drawn now.
            e.pen = e.pen.Then(pen);
            return;
        }
        // The later pen decides every bit of every pixel the earlier drew.
        if (pen.Opaque()) e.live = false;
    } else {
        reach = RingReach(x, y, radius, pen.width, width_, height_);
        if (reach.Empty()) return;  // draws nothing
        // The oldest of the set gives way.
        way = 0;
        for (std::size_t w = 1; w < kWays; ++w) {
            way = next - set.sequence[w] > next - set.sequence[way] ? w : way;
        }
    }
    outlines_.push_back({x, y, radius, pen, reach, true});
    set.tag[way] = tag;
    set.sequence[way] = next;
    NoteWriter(CellsOf(reach), firstOfBatch_ + static_cast<std::int64_t>(held));
}

void OutlineBatch::Clear()
{
    firstOfBatch_ += static_cast<std::int64_t>(outlines_.size());
    outlines_.clear();
}

}  // namespace pellex
