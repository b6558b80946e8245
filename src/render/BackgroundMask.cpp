#include "render/BackgroundMask.h"

#include <algorithm>

#include "core/WideRegisters.h"

#ifdef PELLEX_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace pellex {

namespace {

// What a pen leaves differing from the background: the pixel p becomes
// (p AND keep) XOR flip, which is not the background exactly when
// p AND keep is not background XOR flip.
struct Differs {
    std::uint32_t keep, target;
};

// Bit i set where pixel i (of count <= 64) ends up differing.
inline std::uint64_t DifferingPlain(const std::uint32_t* pixels, int count, Differs d)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) bits |= static_cast<std::uint64_t>((pixels[i] & d.keep) != d.target) << i;
    return bits;
}

#ifdef PELLEX_HAS_AVX2_PATH
// The same eight lanes at a time; a masked load reads the last few without
// reaching past them.
[[gnu::target("avx2")]] inline std::uint64_t DifferingAvx2(const std::uint32_t* pixels, int count, Differs d)
{
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(d.keep));
    const __m256i target = _mm256_set1_epi32(static_cast<int>(d.target));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    std::uint64_t bits = 0;
    for (int i = 0; i < count; i += 8) {
        const int n = std::min(8, count - i);
        const __m256i wanted = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
        const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels + i), wanted);
        const __m256i same = _mm256_cmpeq_epi32(_mm256_and_si256(p, keep), target);
        const auto equal = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(same)));
        bits |= static_cast<std::uint64_t>(~equal & ((1u << n) - 1)) << i;
    }
    return bits;
}
#endif

inline std::uint64_t Differing(const std::uint32_t* pixels, int count, Differs d, bool wide)
{
    if (d.keep == 0) return d.target != 0 ? ~std::uint64_t{0} >> (64 - count) : 0;  // the pixels do not matter
#ifdef PELLEX_HAS_AVX2_PATH
    if (wide) return DifferingAvx2(pixels, count, d);
#endif
    (void)wide;
    return DifferingPlain(pixels, count, d);
}

// The bits of columns from..to-1 of a row, each word's others kept; the
// row's words lie `stride` apart.
inline void ScanColumns(const std::uint32_t* row, int from, int to, Differs d, bool wide, std::uint64_t* words,
                        int stride)
{
    for (int x = from; x < to;) {
        const int count = std::min(to, (x | 63) + 1) - x;
        const std::uint64_t mask = (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1) << (x & 63);
        std::uint64_t& word = words[(x >> 6) * stride];
        word = (word & ~mask) | (Differing(row + x, count, d, wide) << (x & 63));
        x += count;
    }
}

}  // namespace

BackgroundMask::BackgroundMask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      wordsPerRow_((width_ + 63) / 64),
      bits_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>((height_ >> kBandShift) + 1) * kBandRows,
            0),
      bands_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>((height_ >> kBandShift) + 1), 0)
{
}

void BackgroundMask::Reset(std::uint32_t background)
{
    std::fill(bits_.begin(), bits_.end(), 0);
    std::fill(bands_.begin(), bands_.end(), 0);
    differingBands_ = 0;
    background_ = background;
    valid_ = true;
}

void BackgroundMask::Rebuild(const std::uint32_t* pixels, std::uint32_t background)
{
    background_ = background;
    for (int y = 0; y < height_; ++y) {
        ScanColumns(pixels + static_cast<std::size_t>(y) * width_, 0, width_, Differs{~0u, background},
                    wideRegisters_ && HasAvx2(), RowWords(y), kBandRows);
    }
    Tidy(PixelRect{0, 0, width_, height_});
    valid_ = true;
}

// An opaque pen sets every pixel of the run alike, so the bits need no
// pixel: all set, or all clear.
inline void BackgroundMask::WillFillOpaque(int y, int from, int to, bool differs)
{
    std::uint64_t* words = RowWords(y);
    const int firstWord = from >> 6, lastWord = to >> 6;
    for (int w = firstWord; w <= lastWord; ++w) {
        const std::uint64_t low = w == firstWord ? ~std::uint64_t{0} << (from & 63) : ~std::uint64_t{0};
        const std::uint64_t high = w == lastWord ? ~std::uint64_t{0} >> (63 - (to & 63)) : ~std::uint64_t{0};
        std::uint64_t& word = words[w * kBandRows];
        word = differs ? word | (low & high) : word & ~(low & high);
    }
}

void BackgroundMask::WillFill(const PixelFrame& frame, const std::vector<PixelSpan>& spans, const RingPen& pen)
{
    if (pen.Opaque()) {
        const bool differs = pen.flip != background_;
        for (const PixelSpan& s : spans) WillFillOpaque(s.y, s.from, s.to, differs);
        return;
    }
    const Differs d{pen.keep, background_ ^ pen.flip};
    const bool wide = wideRegisters_ && HasAvx2();
    for (const PixelSpan& s : spans) {
        ScanColumns(frame.pixels + static_cast<std::size_t>(s.y) * frame.width, s.from, s.to + 1, d, wide,
                    RowWords(s.y), kBandRows);
    }
}

void BackgroundMask::Tidy(const PixelRect& r)
{
    if (r.Empty()) return;
    const int firstWord = r.left >> 6, lastWord = (r.right - 1) >> 6;
    for (int band = r.top >> kBandShift; band <= (r.bottom - 1) >> kBandShift; ++band) {
        std::uint64_t* merged = bands_.data() + static_cast<std::size_t>(band) * wordsPerRow_;
        const std::uint64_t* rows = RowWords(band << kBandShift);
        for (int w = firstWord; w <= lastWord; ++w) {
            std::uint64_t any = 0;
            for (int k = 0; k < kBandRows; ++k) any |= rows[w * kBandRows + k];  // rows past the frame hold 0
            differingBands_ += (any != 0) - (merged[w] != 0);
            merged[w] = any;
        }
    }
}

void BackgroundMask::DifferingBlocks(std::vector<PixelRect>& blocks) const
{
    blocks.clear();
    for (int band = 0; band << kBandShift < height_; ++band) {
        const std::uint64_t* words = bands_.data() + static_cast<std::size_t>(band) * wordsPerRow_;
        const int top = band << kBandShift, bottom = std::min(height_, top + kBandRows);
        for (int w = 0; w < wordsPerRow_;) {
            if (words[w] == 0) {
                ++w;
                continue;
            }
            const int first = w;
            while (w < wordsPerRow_ && words[w] != 0) ++w;
            blocks.push_back(PixelRect{64 * first, top, std::min(64 * w, width_), bottom});
        }
    }
}

// The bands hold whole rows: a band's bit from a row just outside `r` makes
// the answer true where it might have been false, which costs a ring drawn
// that changes nothing, never a ring left out.
bool BackgroundMask::AnyIn(const PixelRect& r) const
{
    if (r.Empty() || differingBands_ == 0) return false;
    const int firstWord = r.left >> 6, lastWord = (r.right - 1) >> 6;
    const std::uint64_t firstMask = ~std::uint64_t{0} << (r.left & 63);
    const std::uint64_t lastMask = ~std::uint64_t{0} >> (63 - ((r.right - 1) & 63));
    std::uint64_t any = 0;
    for (int band = r.top >> kBandShift; band <= (r.bottom - 1) >> kBandShift; ++band) {
        const std::uint64_t* words = bands_.data() + static_cast<std::size_t>(band) * wordsPerRow_;
        if (firstWord == lastWord) {
            any |= words[firstWord] & firstMask & lastMask;
        } else {
            any |= (words[firstWord] & firstMask) | (words[lastWord] & lastMask);
            for (int w = firstWord + 1; w < lastWord; ++w) any |= words[w];
        }
    }
    return any != 0;
}

}  // namespace pellex
