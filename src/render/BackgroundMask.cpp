#include "render/BackgroundMask.h"

#include <algorithm>

#include "render/WideRegisters.h"

#ifdef PELLEX_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace pellex {

namespace {

// Bit i set where pixels[i] != background, for count <= 64 pixels.
std::uint64_t DifferingPlain(const std::uint32_t* pixels, int count, std::uint32_t background)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) bits |= static_cast<std::uint64_t>(pixels[i] != background) << i;
    return bits;
}

#ifdef PELLEX_HAS_AVX2_PATH
[[gnu::target("avx2")]] std::uint64_t DifferingAvx2(const std::uint32_t* pixels, int count, std::uint32_t background)
{
    if (count < 64) return DifferingPlain(pixels, count, background);
    const __m256i b = _mm256_set1_epi32(static_cast<int>(background));
    std::uint64_t same = 0;
    for (int i = 0; i < 64; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        const auto eq = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(p, b))));
        same |= static_cast<std::uint64_t>(eq) << i;
    }
    return ~same;
}
#endif

std::uint64_t Differing(const std::uint32_t* pixels, int count, std::uint32_t background)
{
#ifdef PELLEX_HAS_AVX2_PATH
    if (HasAvx2()) return DifferingAvx2(pixels, count, background);
#endif
    return DifferingPlain(pixels, count, background);
}

}  // namespace

BackgroundMask::BackgroundMask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      wordsPerRow_((width_ + 63) / 64),
      bits_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height_), 0)
{
}

void BackgroundMask::Reset(std::uint32_t background)
{
    std::fill(bits_.begin(), bits_.end(), 0);
    background_ = background;
    valid_ = true;
}

void BackgroundMask::Rebuild(const std::uint32_t* pixels, std::uint32_t background)
{
    background_ = background;
    for (int y = 0; y < height_; ++y) ScanRow(pixels + static_cast<std::size_t>(y) * width_, y, 0, wordsPerRow_ - 1);
    valid_ = true;
}

void BackgroundMask::ScanRow(const std::uint32_t* row, int y, int firstWord, int lastWord)
{
    std::uint64_t* words = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    for (int w = firstWord; w <= lastWord; ++w) {
        const int from = 64 * w;
        words[w] = Differing(row + from, std::min(64, width_ - from), background_);
    }
}

bool BackgroundMask::AnyIn(const PixelRect& r) const
{
    if (r.Empty()) return false;
    const int firstWord = r.left >> 6, lastWord = (r.right - 1) >> 6;
    const std::uint64_t firstMask = ~std::uint64_t{0} << (r.left & 63);
    const std::uint64_t lastMask = ~std::uint64_t{0} >> (63 - ((r.right - 1) & 63));
    std::uint64_t any = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint64_t* words = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
        if (firstWord == lastWord) {
            any |= words[firstWord] & firstMask & lastMask;
        } else {
            any |= (words[firstWord] & firstMask) | (words[lastWord] & lastMask);
            for (int w = firstWord + 1; w < lastWord; ++w) any |= words[w];
        }
    }
    return any != 0;
}

// Whole words are rescanned: the pixels beside `r` give their bits again.
void BackgroundMask::Rescan(const std::uint32_t* pixels, const PixelRect& r)
{
    if (r.Empty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        ScanRow(pixels + static_cast<std::size_t>(y) * width_, y, r.left >> 6, (r.right - 1) >> 6);
    }
}

}  // namespace pellex
