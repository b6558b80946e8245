#include "render/RasterSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pellex {

RasterSurface::RasterSurface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ToPixel(kBlack)),
      spans_(4 * static_cast<std::size_t>(height_))
{
}

std::uint32_t RasterSurface::ToPixel(Color color)
{
    const std::uint32_t red = color & 0xFF;
    const std::uint32_t green = (color >> 8) & 0xFF;
    const std::uint32_t blue = (color >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

Color RasterSurface::ToColor(std::uint32_t pixel)
{
    const std::uint32_t red = (pixel >> 16) & 0xFF;
    const std::uint32_t green = (pixel >> 8) & 0xFF;
    const std::uint32_t blue = pixel & 0xFF;
    return red | (green << 8) | (blue << 16);
}

Color RasterSurface::PixelAt(int x, int y) const
{
    return ToColor(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

PixelRect RasterSurface::TakeDirtyRect()
{
    const PixelRect r = dirty_;
    dirty_ = PixelRect{};
    return r;
}

void RasterSurface::Clear(Color backColor)
{
    std::fill(pixels_.begin(), pixels_.end(), ToPixel(backColor));
    dirty_.Unite(PixelRect{0, 0, width_, height_});
}

namespace {

// floor(v) and ceil(v) clamped to [lo, hi], for integer bounds. Clamping
// first gives the same integer (floor and ceil are monotone and keep integers)
// and lets a truncation replace the library call.
inline int FloorClamped(double v, double lo, double hi)
{
    v = std::min(std::max(v, lo), hi);
    const int i = static_cast<int>(v);  // towards zero
    return i > v ? i - 1 : i;
}

inline int CeilClamped(double v, double lo, double hi)
{
    v = std::min(std::max(v, lo), hi);
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

// What the spans of the rows depend on.
struct Outline {
    double cx, cy, outer2, inner2;
    int width;
};

// Row k of the spans, row py of the buffer: the columns whose centres lie
// strictly within sqrt(outer2 - dy^2) of cx, clipped to 0..width-1, less the
// hole strictly within sqrt(inner2 - dy^2); dy is the row centre's distance
// from cy.
inline void ComputeSpan(const RowSpans& spans, int k, int py, const Outline& o)
{
    const double left = o.cx - 0.5;
    const double dy = py + 0.5 - o.cy;
    const double t = o.outer2 - dy * dy;
    const double ti = o.inner2 - dy * dy;
    const double h = std::sqrt(t > 0.0 ? t : 0.0);
    const double hHole = std::sqrt(ti > 0.0 ? ti : 0.0);
    const int from = FloorClamped(left - h, -1.0, o.width - 1.0) + 1;
    const int to = CeilClamped(left + h, 0.0, o.width) - 1;
    const int holeFrom = FloorClamped(left - hHole, from - 1, to) + 1;
    const int holeTo = CeilClamped(left + hHole, from, to + 1) - 1;
    spans.from[k] = from;
    spans.to[k] = t > 0.0 ? to : -1;
    spans.holeFrom[k] = ti > 0.0 ? holeFrom : 0;
    spans.holeTo[k] = ti > 0.0 ? holeTo : -1;
}

inline void FillSpan(std::uint32_t* row, int from, int to, std::uint32_t pen, bool mergeNot)
{
    if (mergeNot) {
        // OR and NOT work bit by bit, so the channel order does not matter.
        for (int x = from; x <= to; ++x) row[x] = 0xFF000000u | (pen | ~row[x]);
    } else {
        std::fill(row + from, row + to + 1, pen);
    }
}

// The columns [left, right) and the rows up to bottom (exclusive) that a
// drawing changed.
struct Touched {
    int left, right, bottom;
};

// Fills the spans of rows top..bottom of the buffer, one span at a time.
template <typename SpanFill>
[[gnu::always_inline]] inline Touched FillRows(std::uint32_t* pixels, int width, const RowSpans& spans, int top,
                                               int bottom, std::uint32_t pen, bool mergeNot, SpanFill fill)
{
    Touched t{width, 0, top};
    for (int py = top; py <= bottom; ++py) {
        const int k = py - top;
        const int from = spans.from[k], to = spans.to[k], holeFrom = spans.holeFrom[k], holeTo = spans.holeTo[k];
        if (from > to) continue;
        std::uint32_t* row = pixels + static_cast<std::size_t>(py) * width;
        if (holeFrom > holeTo) {
            fill(row, from, to, pen, mergeNot);
        } else {
            if (from <= holeFrom - 1) fill(row, from, holeFrom - 1, pen, mergeNot);
            if (holeTo + 1 <= to) fill(row, holeTo + 1, to, pen, mergeNot);
        }
        t.left = std::min(t.left, from);
        t.right = std::max(t.right, to + 1);
        t.bottom = py + 1;
    }
    return t;
}

void ComputeSpansPlain(const RowSpans& spans, int top, int bottom, const Outline& o)
{
    for (int py = top; py <= bottom; ++py) ComputeSpan(spans, py - top, py, o);
}

Touched FillRowsPlain(std::uint32_t* pixels, int width, const RowSpans& spans, int top, int bottom,
                      std::uint32_t pen, bool mergeNot)
{
    return FillRows(pixels, width, spans, top, bottom, pen, mergeNot, FillSpan);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define PELLEX_HAS_AVX2_PATH 1
#define PELLEX_AVX2 gnu::target("avx2"), gnu::always_inline

// The low 32 bits of each 64-bit lane mask.
[[PELLEX_AVX2]] inline __m128i Narrow(__m256d mask)
{
    const __m256 m = _mm256_castpd_ps(mask);
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm256_castps256_ps128(m), _mm256_extractf128_ps(m, 1), _MM_SHUFFLE(2, 0, 2, 0)));
}

[[PELLEX_AVX2]] inline __m128i FloorClamped4(__m256d v, __m256d lo, __m256d hi)
{
    return _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_min_pd(_mm256_max_pd(v, lo), hi)));
}

[[PELLEX_AVX2]] inline __m128i CeilClamped4(__m256d v, __m256d lo, __m256d hi)
{
    return _mm256_cvttpd_epi32(_mm256_ceil_pd(_mm256_min_pd(_mm256_max_pd(v, lo), hi)));
}

// The same spans four rows at a time. Every step is the plain version's
// operation on four lanes (no fused multiply-add, exact sqrt, floor and ceil
// of clamped values), so both give the same pixels.
[[PELLEX_AVX2]] inline void ComputeSpansAvx2(const RowSpans& spans, int top, int bottom, const Outline& o)
{
    const __m256d left = _mm256_set1_pd(o.cx - 0.5);
    const __m256d cy = _mm256_set1_pd(o.cy);
    const __m256d outer2 = _mm256_set1_pd(o.outer2);
    const __m256d inner2 = _mm256_set1_pd(o.inner2);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d minusOne = _mm256_set1_pd(-1.0);
    const __m256d lastColumn = _mm256_set1_pd(o.width - 1.0);
    const __m256d width = _mm256_set1_pd(o.width);
    const __m128i one = _mm_set1_epi32(1);
    int py = top;
    for (; py + 3 <= bottom; py += 4) {
        const int k = py - top;
        const __m256d rows = _mm256_cvtepi32_pd(_mm_setr_epi32(py, py + 1, py + 2, py + 3));
        const __m256d dy = _mm256_sub_pd(_mm256_add_pd(rows, half), cy);
        const __m256d dy2 = _mm256_mul_pd(dy, dy);
        const __m256d t = _mm256_sub_pd(outer2, dy2);
        const __m256d ti = _mm256_sub_pd(inner2, dy2);
        const __m256d inRing = _mm256_cmp_pd(t, zero, _CMP_GT_OQ);
        const __m256d inHole = _mm256_cmp_pd(ti, zero, _CMP_GT_OQ);
        const __m256d h = _mm256_sqrt_pd(_mm256_and_pd(t, inRing));
        const __m256d hHole = _mm256_sqrt_pd(_mm256_and_pd(ti, inHole));
        const __m128i from = _mm_add_epi32(FloorClamped4(_mm256_sub_pd(left, h), minusOne, lastColumn), one);
        const __m128i to = _mm_sub_epi32(CeilClamped4(_mm256_add_pd(left, h), zero, width), one);
        // Clamping the hole first to the row and then, as integers, to the
        // outer span gives what clamping it to the outer span gives, for
        // every row with a span (from <= to); the others are not drawn.
        const __m128i holeFrom = _mm_min_epi32(
            _mm_max_epi32(_mm_add_epi32(FloorClamped4(_mm256_sub_pd(left, hHole), minusOne, lastColumn), one), from),
            _mm_add_epi32(to, one));
        const __m128i holeTo = _mm_min_epi32(
            _mm_max_epi32(_mm_sub_epi32(CeilClamped4(_mm256_add_pd(left, hHole), zero, width), one),
                          _mm_sub_epi32(from, one)),
            to);
        const __m128i ringMask = Narrow(inRing);
        const __m128i holeMask = Narrow(inHole);
        const __m128i minusOneI = _mm_set1_epi32(-1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.from + k), from);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.to + k), _mm_blendv_epi8(minusOneI, to, ringMask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.holeFrom + k), _mm_and_si128(holeFrom, holeMask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(spans.holeTo + k),
                         _mm_blendv_epi8(minusOneI, holeTo, holeMask));
    }
    for (; py <= bottom; ++py) ComputeSpan(spans, py - top, py, o);
}

// Eight pixels combined with the merge-not pen, kept opaque.
[[PELLEX_AVX2]] inline __m256i MergePenNot8(__m256i pen, __m256i pixel)
{
    const __m256i notPixel = _mm256_xor_si256(pixel, _mm256_set1_epi32(-1));
    return _mm256_or_si256(_mm256_set1_epi32(static_cast<int>(0xFF000000u)), _mm256_or_si256(pen, notPixel));
}

// A span in 32-byte stores: one chunk of eight pixels at each end, and the
// aligned chunks between them. The chunks may overlap; those at the ends are
// computed from the pixels as they were before the span and stored last, so
// the merge-not pen still combines every pixel once.
[[PELLEX_AVX2]] inline void FillSpanAvx2(std::uint32_t* row, int from, int to, std::uint32_t pen, bool mergeNot)
{
    if (to - from + 1 < 8) {
        FillSpan(row, from, to, pen, mergeNot);
        return;
    }
    const __m256i p = _mm256_set1_epi32(static_cast<int>(pen));
    auto* first = reinterpret_cast<__m256i*>(row + from);
    auto* last = reinterpret_cast<__m256i*>(row + to - 7);
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
    auto* chunk = reinterpret_cast<__m256i*>((firstAddress + 32) & ~std::uintptr_t{31});
    auto* end = reinterpret_cast<__m256i*>(row + to + 1);
    if (mergeNot) {
        const __m256i head = MergePenNot8(p, _mm256_loadu_si256(first));
        const __m256i tail = MergePenNot8(p, _mm256_loadu_si256(last));
        for (; chunk + 1 <= end; ++chunk) _mm256_store_si256(chunk, MergePenNot8(p, _mm256_load_si256(chunk)));
        _mm256_storeu_si256(first, head);
        _mm256_storeu_si256(last, tail);
    } else {
        _mm256_storeu_si256(first, p);
        for (; chunk + 1 <= end; ++chunk) _mm256_store_si256(chunk, p);
        _mm256_storeu_si256(last, p);
    }
}

// Spans and fills a few rows at a time, so that the processor works out the
// next rows while the stores of the last ones drain.
[[gnu::target("avx2")]] Touched DrawRowsAvx2(std::uint32_t* pixels, int width, const RowSpans& spans, int top,
                                             int bottom, const Outline& o, std::uint32_t pen, bool mergeNot)
{
    constexpr int kGroup = 8;
    Touched all{width, 0, top};
    for (int py = top; py <= bottom; py += kGroup) {
        const int last = std::min(py + kGroup - 1, bottom);
        const int k = py - top;
        const RowSpans group{spans.from + k, spans.to + k, spans.holeFrom + k, spans.holeTo + k};
        ComputeSpansAvx2(group, py, last, o);
        const Touched t = FillRows(pixels, width, group, py, last, pen, mergeNot, FillSpanAvx2);
        if (t.right > 0) {  // the group drew something
            all.left = std::min(all.left, t.left);
            all.right = std::max(all.right, t.right);
            all.bottom = t.bottom;
        }
    }
    return all;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

// An outline of radius r and pen width w covers, in the pixel row at vertical
// distance dy from the centre, the columns whose centres lie strictly within
// sqrt((r + w/2)^2 - dy^2) of the centre, less those strictly within
// sqrt((r - w/2)^2 - dy^2). The row spans come first, the fills follow; on
// processors with AVX2 both run in wider registers.
void RasterSurface::DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return;
    if (width_ == 0 || height_ == 0) return;
    const double cx = x;
    const double cy = y;
    const double halfPen = std::max<int>(style.PenWidth, 1) / 2.0;
    const double outer = static_cast<double>(radius) + halfPen;
    const double inner = static_cast<double>(radius) - halfPen;
    if (outer <= 0.0) return;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0.0 ? inner * inner : 0.0;

    const double rowTop = std::floor(cy - 0.5 - outer) + 1.0;
    const double rowBottom = std::ceil(cy - 0.5 + outer) - 1.0;
    if (rowBottom < 0.0 || rowTop > height_ - 1.0) return;
    const int top = static_cast<int>(std::max(rowTop, 0.0));
    const int bottom = static_cast<int>(std::min(rowBottom, height_ - 1.0));

    const std::size_t h = static_cast<std::size_t>(height_);
    const RowSpans spans{spans_.data(), spans_.data() + h, spans_.data() + 2 * h, spans_.data() + 3 * h};
    const Outline o{cx, cy, outer2, inner2, width_};
    const std::uint32_t pen = ToPixel(color);
    const bool mergeNot = style.Rop == RasterOp::MergePenNot;
    Touched t{};
#ifdef PELLEX_HAS_AVX2_PATH
    if (wideRegisters_ && HasAvx2()) {
        t = DrawRowsAvx2(pixels_.data(), width_, spans, top, bottom, o, pen, mergeNot);
    } else
#endif
    {
        ComputeSpansPlain(spans, top, bottom, o);
        t = FillRowsPlain(pixels_.data(), width_, spans, top, bottom, pen, mergeNot);
    }
    const PixelRect touched{t.left, top, t.right, t.bottom};
    dirty_.Unite(touched);
}

}  // namespace pellex
