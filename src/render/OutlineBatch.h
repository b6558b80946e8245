#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/RingRaster.h"

namespace pellex {

// The outlines of a tick, held back until the tick ends so that the frame
// receives their net effect with fewer ring draws: only the picture after
// the tick is ever shown.
//
// Two outlines of the same centre, radius and pen width cover exactly the
// same pixels. When such an outline comes again while the batch still
// remembers the earlier one (a few thousand geometries, the newest of each
// set of slots) and no outline since has come near, the earlier one takes
// the later pen as well (pens compose bit by bit); when the later pen
// replaces every bit (the copy pen), the earlier outline is dropped whatever
// came between, as the later one overwrites all it drew. Erasing draws
// every ring twice, once in its colour and once in the background's a sweep
// later, so this halves the rings a tick draws.
// Outlines that reach no pixel of the frame are dropped. Every other outline
// is drawn as it came, in its order: the frame ends exactly as if each had
// been drawn at once.
class OutlineBatch {
public:
    struct Outline {
        float x, y, radius;
        RingPen pen;
        PixelRect reach;  // RingReach of the outline
        bool live;
    };

    // For a frame of width x height pixels.
    OutlineBatch(int width, int height);

    void Add(float x, float y, float radius, const RingPen& pen);
    // Holding more would cost memory without making ticks cheaper: a tick
    // of this many outlines is drawn in parts.
    bool Full() const { return outlines_.size() >= kMaxOutlines; }
    bool Empty() const { return outlines_.empty(); }

    // Calls draw(const Outline&) for each outline to be drawn, in order.
    template <typename Draw>
    void ForEachLive(Draw draw) const
    {
        for (const Outline& o : outlines_) {
            if (o.live) draw(o);
        }
    }
    // Forgets the held outlines.
    void Clear();

    static constexpr std::size_t kMaxOutlines = 8192;

private:
    // Which grid cells an outline may touch, inclusive.
    struct CellBox {
        int left, top, right, bottom;
    };
    static CellBox CellsOf(const PixelRect& reach);
    // Whether anything was added after outline `index` that may reach `box`.
    bool TouchedSince(const CellBox& box, std::int64_t index) const;
    void NoteWriter(const CellBox& box, std::int64_t index);

    int width_, height_;
    int columns_, rows_;
    std::vector<Outline> outlines_;
    // Per cell of the grid, the sequence number of the last outline added
    // that may reach it. Numbers grow across batches, so older ones need no
    // clearing.
    std::vector<std::int64_t> lastWriter_;
    std::int64_t firstOfBatch_ = 0;
    // Per set of slots (picked by the geometry's tag), the tags and sequence
    // numbers (their low 32 bits) of the latest outlines of a few
    // geometries, the oldest giving way: an outline whose earlier one is
    // forgotten is drawn as it came.
    static constexpr std::size_t kWays = 4;
    struct SlotSet {
        std::uint32_t tag[kWays] = {};
        std::uint32_t sequence[kWays] = {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u};  // none yet
    };
    std::vector<SlotSet> sets_;
};

}  // namespace pellex
