#pragma once
#include <cstdint>
#include <vector>

#include "render/PixelRect.h"

namespace pellex {

// Which pixels of a frame differ from its background colour, a bit each.
//
// With erasing, nearly every ring a tick draws lands on pixels that already
// hold the background and leaves them so (a ring drawn and erased at once,
// or a pen that keeps the background): such a ring changes no pixel and need
// not be drawn. The bits say, for the cost of a few words per row, whether a
// ring's reach holds anything else.
//
// The bits are exact while valid: whoever changes pixels rescans what it
// changed, or invalidates the mask until it is rebuilt.
class BackgroundMask {
public:
    BackgroundMask(int width, int height);

    // Every pixel holds `background` (a pixel in the frame's layout).
    void Reset(std::uint32_t background);
    // The bits from the pixels of a width x height frame, against `background`.
    void Rebuild(const std::uint32_t* pixels, std::uint32_t background);
    void Invalidate() { valid_ = false; }
    bool Valid() const { return valid_; }
    std::uint32_t Background() const { return background_; }

    // Whether a pixel of `r` (within the frame) differs from the background.
    bool AnyIn(const PixelRect& r) const;
    // The bits of `r` from the pixels, after they changed there.
    void Rescan(const std::uint32_t* pixels, const PixelRect& r);

private:
    void ScanRow(const std::uint32_t* row, int y, int firstWord, int lastWord);

    int width_, height_;
    int wordsPerRow_;
    std::vector<std::uint64_t> bits_;
    std::uint32_t background_ = 0;
    bool valid_ = false;
};

}  // namespace pellex
