#pragma once
#include <cstdint>
#include <vector>

#include "render/PixelRect.h"
#include "render/RingRaster.h"

namespace pellex {

// Which pixels of a frame differ from its background colour, a bit each.
//
// With erasing, nearly every ring a tick draws lands on pixels that already
// hold the background and leaves them so (a ring drawn and erased at once,
// or a pen that keeps the background): such a ring changes no pixel and need
// not be drawn. The bits say, for the cost of a few words per row, whether a
// ring's reach holds anything else.
//
// The bits are exact while valid: whoever changes pixels tells the mask
// which (drawing rings with it as their listener, then tidying what they
// changed), or invalidates it until it is rebuilt.
class BackgroundMask final : public SpanListener {
public:
    BackgroundMask(int width, int height);

    // Every pixel holds `background` (a pixel in the frame's layout).
    void Reset(std::uint32_t background);
    // The bits from the pixels of a width x height frame, against `background`.
    void Rebuild(const std::uint32_t* pixels, std::uint32_t background);
    void Invalidate() { valid_ = false; }
    bool Valid() const { return valid_; }
    std::uint32_t Background() const { return background_; }

    // The bits of runs of pixels from what the pen is about to make of them.
    void WillFill(const PixelFrame& frame, const std::vector<PixelSpan>& spans, const RingPen& pen) override;
    // Once the runs of `r` are told: brings the bands there up to date. The
    // questions below need every told run tidied.
    void Tidy(const PixelRect& r);

    // Whether a pixel of `r` (within the frame) may differ from the
    // background: never false where one does, now and then true where none
    // does.
    bool AnyIn(const PixelRect& r) const;
    // Blocks of pixels (a word's columns by a band's rows) outside which
    // every pixel holds the background; neighbours in a band joined.
    void DifferingBlocks(std::vector<PixelRect>& blocks) const;

    // Reads pixels without the processor's wide registers from now on. Both
    // ways give the same bits; the tests compare them.
    void DisableWideRegisters() { wideRegisters_ = false; }

private:
    // Row y's first word; its next ones follow kBandRows words apart.
    std::uint64_t* RowWords(int y)
    {
        return bits_.data() + static_cast<std::size_t>(y >> kBandShift) * wordsPerRow_ * kBandRows + (y & (kBandRows - 1));
    }

    void WillFillOpaque(int y, int from, int to, bool differs);

    static constexpr int kBandShift = 3;
    static constexpr int kBandRows = 1 << kBandShift;

    int width_, height_;
    int wordsPerRow_;
    // Band by band, and in a band word column by word column, its rows'
    // words side by side: a ring's rows share a few cache lines.
    std::vector<std::uint64_t> bits_;
    // Per band of 8 rows, the OR of its rows' words: a ring's reach spans a
    // few bands, so a test reads a few words rather than one per row.
    std::vector<std::uint64_t> bands_;
    // How many of those words are not 0: with erasing, the frame is all
    // background for most of a tick, and a test then reads nothing.
    long long differingBands_ = 0;
    std::uint32_t background_ = 0;
    bool valid_ = false;
    bool wideRegisters_ = true;
};

}  // namespace pellex
