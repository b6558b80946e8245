#include "render/RingRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/WideRegisters.h"

#ifdef PELLEX_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace pellex {

namespace {

// Rings taller than this are rare and would make the kept rows large; their
// rows are worked out on every draw instead.
constexpr int kMaxCachedRows = 512;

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

// Row k (counted from `first`) of the half-widths of rows first..last, for a
// centre at `c` in the same row numbering: the distance from the centre's
// column to the ring's outer edge and to its hole's edge along the row
// through the pixel centres, or -1 where the row misses them.
void HalfWidthsPlain(double* outer, double* hole, int first, int last, double c, double outer2, double inner2)
{
    for (int k = first; k <= last; ++k) {
        const double dy = k + 0.5 - c;
        const double t = outer2 - dy * dy;
        const double ti = inner2 - dy * dy;
        outer[k - first] = t > 0.0 ? std::sqrt(t) : -1.0;
        hole[k - first] = ti > 0.0 ? std::sqrt(ti) : -1.0;
    }
}

// The columns of one row: from..to less the hole holeFrom..holeTo (no hole
// when holeTo < holeFrom).
struct RowSpan {
    int from, to, holeFrom, holeTo;
};

// The pixel centres of a row strictly within `outer` of the column `left`
// (the centre's column less half a pixel), clipped to the frame, less those
// strictly within `hole`. False when the row draws nothing.
inline bool SpanOfRow(double left, double outer, double hole, int width, RowSpan& s)
{
    if (!(outer > 0.0)) return false;
    s.from = FloorClamped(left - outer, -1.0, width - 1.0) + 1;
    s.to = CeilClamped(left + outer, 0.0, width) - 1;
    if (s.from > s.to) return false;
    if (hole > 0.0) {
        s.holeFrom = FloorClamped(left - hole, s.from - 1, s.to) + 1;
        s.holeTo = CeilClamped(left + hole, s.from, s.to + 1) - 1;
    } else {
        s.holeFrom = 0;
        s.holeTo = -1;
    }
    return true;
}

inline void FillSpan(std::uint32_t* row, int from, int to, const RingPen& pen)
{
    if (pen.Opaque()) {
        std::fill(row + from, row + to + 1, pen.flip);
    } else {
        // The pen works bit by bit, so the channel order does not matter.
        for (int x = from; x <= to; ++x) row[x] = (row[x] & pen.keep) ^ pen.flip;
    }
}

// Where a ring's spans go: filled at once, or, for a listener, kept so
// that it hears of all of them before any is filled.
struct SpanSink {
    std::vector<PixelSpan>* kept;  // null: fill at once
};

// Hands one span to the sink.
template <typename SpanFill>
[[gnu::always_inline]] inline void Emit(std::uint32_t* row, int py, int from, int to, const RingPen& pen,
                                        SpanFill fill, SpanSink sink)
{
    if (sink.kept != nullptr) {
        sink.kept->push_back(PixelSpan{py, from, to});
    } else {
        fill(row, from, to, pen);
    }
}

template <typename SpanFill>
[[gnu::always_inline]] inline void FillRow(std::uint32_t* row, int py, const RowSpan& s, const RingPen& pen,
                                           SpanFill fill, SpanSink sink)
{
    if (s.holeFrom > s.holeTo) {
        Emit(row, py, s.from, s.to, pen, fill, sink);
    } else {
        if (s.from <= s.holeFrom - 1) Emit(row, py, s.from, s.holeFrom - 1, pen, fill, sink);
        if (s.holeTo + 1 <= s.to) Emit(row, py, s.holeTo + 1, s.to, pen, fill, sink);
    }
}

// Grows a rectangle by the row py's span.
inline void Include(PixelRect& r, int py, const RowSpan& s)
{
    if (r.Empty()) r.top = py;
    r.left = std::min(r.left, s.from);
    r.right = std::max(r.right, s.to + 1);
    r.bottom = py + 1;
}

// Starts empty with left at the far right, so that Include only takes minima.
inline PixelRect NothingYet(int width)
{
    return PixelRect{width, 0, 0, 0};
}

PixelRect FillRowsPlain(const PixelFrame& f, const double* outer, const double* hole, int top, int bottom,
                        double left, const RingPen& pen, SpanSink sink)
{
    PixelRect drawn = NothingYet(f.width);
    for (int py = top; py <= bottom; ++py) {
        RowSpan s;
        if (!SpanOfRow(left, outer[py - top], hole[py - top], f.width, s)) continue;
        FillRow(f.pixels + static_cast<std::size_t>(py) * f.width, py, s, pen, FillSpan, sink);
        Include(drawn, py, s);
    }
    return drawn;
}

#ifdef PELLEX_HAS_AVX2_PATH
#define PELLEX_AVX2 gnu::target("avx2"), gnu::always_inline

// The same half-widths four rows at a time: the same operations on four lanes
// (no fused multiply-add, correctly rounded square roots), so the same values.
[[gnu::target("avx2")]] void HalfWidthsAvx2(double* outer, double* hole, int first, int last, double c,
                                            double outer2, double inner2)
{
    const __m256d centre = _mm256_set1_pd(c);
    const __m256d o2 = _mm256_set1_pd(outer2);
    const __m256d i2 = _mm256_set1_pd(inner2);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d miss = _mm256_set1_pd(-1.0);
    int k = first;
    for (; k + 3 <= last; k += 4) {
        const __m256d rows = _mm256_cvtepi32_pd(_mm_setr_epi32(k, k + 1, k + 2, k + 3));
        const __m256d dy = _mm256_sub_pd(_mm256_add_pd(rows, half), centre);
        const __m256d dy2 = _mm256_mul_pd(dy, dy);
        const __m256d t = _mm256_sub_pd(o2, dy2);
        const __m256d ti = _mm256_sub_pd(i2, dy2);
        const __m256d inRing = _mm256_cmp_pd(t, zero, _CMP_GT_OQ);
        const __m256d inHole = _mm256_cmp_pd(ti, zero, _CMP_GT_OQ);
        const __m256d h = _mm256_sqrt_pd(_mm256_and_pd(t, inRing));
        const __m256d hh = _mm256_sqrt_pd(_mm256_and_pd(ti, inHole));
        _mm256_storeu_pd(outer + (k - first), _mm256_blendv_pd(miss, h, inRing));
        _mm256_storeu_pd(hole + (k - first), _mm256_blendv_pd(miss, hh, inHole));
    }
    if (k <= last) HalfWidthsPlain(outer + (k - first), hole + (k - first), k, last, c, outer2, inner2);
}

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

// Eight or four pixels combined with a pen that depends on them.
[[PELLEX_AVX2]] inline __m256i Combine8(__m256i keep, __m256i flip, __m256i pixel)
{
    return _mm256_xor_si256(_mm256_and_si256(pixel, keep), flip);
}

[[PELLEX_AVX2]] inline __m128i Combine4(__m128i keep, __m128i flip, __m128i pixel)
{
    return _mm_xor_si128(_mm_and_si128(pixel, keep), flip);
}

// A span in wide stores: one chunk at each end and the aligned chunks between
// them. The chunks may overlap; those at the ends are computed from the pixels
// as they were before the span and stored last, so a pen that depends on the
// pixel still combines every pixel once. The short spans of a small ring take
// one or two stores.
template <bool kOpaque>
[[PELLEX_AVX2]] inline void FillSpanAvx2(std::uint32_t* row, int from, int to, const RingPen& pen)
{
    const int n = to - from + 1;
    if (n < 4) {
        FillSpan(row, from, to, pen);
        return;
    }
    if (n < 8) {
        const __m128i p = _mm_set1_epi32(static_cast<int>(pen.flip));
        auto* first = reinterpret_cast<__m128i*>(row + from);
        auto* last = reinterpret_cast<__m128i*>(row + to - 3);
        if (!kOpaque) {
            const __m128i k = _mm_set1_epi32(static_cast<int>(pen.keep));
            const __m128i head = Combine4(k, p, _mm_loadu_si128(first));
            const __m128i tail = Combine4(k, p, _mm_loadu_si128(last));
            _mm_storeu_si128(first, head);
            _mm_storeu_si128(last, tail);
        } else {
            _mm_storeu_si128(first, p);
            _mm_storeu_si128(last, p);
        }
        return;
    }
    const __m256i p = _mm256_set1_epi32(static_cast<int>(pen.flip));
    auto* first = reinterpret_cast<__m256i*>(row + from);
    auto* last = reinterpret_cast<__m256i*>(row + to - 7);
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
    auto* chunk = reinterpret_cast<__m256i*>((firstAddress + 32) & ~std::uintptr_t{31});
    auto* end = reinterpret_cast<__m256i*>(row + to + 1);
    if (!kOpaque) {
        const __m256i k = _mm256_set1_epi32(static_cast<int>(pen.keep));
        const __m256i head = Combine8(k, p, _mm256_loadu_si256(first));
        const __m256i tail = Combine8(k, p, _mm256_loadu_si256(last));
        for (; chunk + 1 <= end; ++chunk) _mm256_store_si256(chunk, Combine8(k, p, _mm256_load_si256(chunk)));
        _mm256_storeu_si256(first, head);
        _mm256_storeu_si256(last, tail);
    } else {
        _mm256_storeu_si256(first, p);
        for (; chunk + 1 <= end; ++chunk) _mm256_store_si256(chunk, p);
        _mm256_storeu_si256(last, p);
    }
}

// The spans of four rows at once, then their fills. Every step of the spans
// is the plain version's on four lanes, so both give the same pixels. Each
// row becomes two spans, either possibly empty: left of the hole and right of
// it (a row without a hole is all left span), so that the fills need no
// decisions beyond the spans' lengths.
template <bool kOpaque>
[[gnu::target("avx2")]] PixelRect FillRowsAvx2(const PixelFrame& f, const double* outer, const double* hole, int top,
                                               int bottom, double left, const RingPen& pen, SpanSink sink)
{
    const __m256d l = _mm256_set1_pd(left);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d minusOne = _mm256_set1_pd(-1.0);
    const __m256d lastColumn = _mm256_set1_pd(f.width - 1.0);
    const __m256d width = _mm256_set1_pd(f.width);
    const __m128i one = _mm_set1_epi32(1);
    __m128i leftmost = _mm_set1_epi32(f.width);
    __m128i rightmost = _mm_set1_epi32(-1);
    int firstRow = -1, lastRow = -1;
    alignas(16) int leftFrom[4], leftTo[4], rightFrom[4], rightTo[4];
    int py = top;
    for (; py + 3 <= bottom; py += 4) {
        const int k = py - top;
        const __m256d h = _mm256_loadu_pd(outer + k);
        const __m256d hh = _mm256_loadu_pd(hole + k);
        const __m128i ringMask = Narrow(_mm256_cmp_pd(h, zero, _CMP_GT_OQ));
        const __m128i holeMask = Narrow(_mm256_cmp_pd(hh, zero, _CMP_GT_OQ));
        const __m128i f4 = _mm_add_epi32(FloorClamped4(_mm256_sub_pd(l, h), minusOne, lastColumn), one);
        const __m128i t4 = _mm_sub_epi32(CeilClamped4(_mm256_add_pd(l, h), zero, width), one);
        // Clamping the hole first to the row and then, as integers, to the
        // outer span gives what clamping it to the outer span gives, for
        // every row with a span (from <= to); the others are not drawn.
        const __m128i hf4 = _mm_min_epi32(
            _mm_max_epi32(_mm_add_epi32(FloorClamped4(_mm256_sub_pd(l, hh), minusOne, lastColumn), one), f4),
            _mm_add_epi32(t4, one));
        const __m128i ht4 = _mm_min_epi32(
            _mm_max_epi32(_mm_sub_epi32(CeilClamped4(_mm256_add_pd(l, hh), zero, width), one),
                          _mm_sub_epi32(f4, one)),
            t4);
        // Rows off the ring draw nothing; rows without a hole, one span.
        const __m128i drawn = _mm_andnot_si128(_mm_cmpgt_epi32(f4, t4), ringMask);
        const __m128i lt = _mm_blendv_epi8(t4, _mm_sub_epi32(hf4, one), holeMask);
        const __m128i rf = _mm_blendv_epi8(_mm_add_epi32(t4, one), _mm_add_epi32(ht4, one), holeMask);
        _mm_store_si128(reinterpret_cast<__m128i*>(leftFrom), f4);
        _mm_store_si128(reinterpret_cast<__m128i*>(leftTo), _mm_blendv_epi8(_mm_sub_epi32(f4, one), lt, drawn));
        _mm_store_si128(reinterpret_cast<__m128i*>(rightFrom), rf);
        _mm_store_si128(reinterpret_cast<__m128i*>(rightTo), _mm_blendv_epi8(_mm_sub_epi32(rf, one), t4, drawn));
        const int drawnRows = _mm_movemask_ps(_mm_castsi128_ps(drawn));
        if (drawnRows == 0) continue;
        leftmost = _mm_min_epi32(leftmost, _mm_blendv_epi8(_mm_set1_epi32(f.width), f4, drawn));
        rightmost = _mm_max_epi32(rightmost, _mm_blendv_epi8(_mm_set1_epi32(-1), t4, drawn));
        if (firstRow < 0) firstRow = py + __builtin_ctz(static_cast<unsigned>(drawnRows));
        lastRow = py + 31 - __builtin_clz(static_cast<unsigned>(drawnRows));
        std::uint32_t* row = f.pixels + static_cast<std::size_t>(py) * f.width;
        for (int i = 0; i < 4; ++i, row += f.width) {
            if (leftFrom[i] <= leftTo[i]) Emit(row, py + i, leftFrom[i], leftTo[i], pen, FillSpanAvx2<kOpaque>, sink);
            if (rightFrom[i] <= rightTo[i]) {
                Emit(row, py + i, rightFrom[i], rightTo[i], pen, FillSpanAvx2<kOpaque>, sink);
            }
        }
    }
    alignas(16) int lo[4], hi[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lo), leftmost);
    _mm_store_si128(reinterpret_cast<__m128i*>(hi), rightmost);
    PixelRect drawn = NothingYet(f.width);
    if (firstRow >= 0) {
        drawn = PixelRect{std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3])), firstRow,
                          std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3])) + 1, lastRow + 1};
    }
    for (; py <= bottom; ++py) {
        RowSpan s;
        if (!SpanOfRow(left, outer[py - top], hole[py - top], f.width, s)) continue;
        FillRow(f.pixels + static_cast<std::size_t>(py) * f.width, py, s, pen, FillSpanAvx2<kOpaque>, sink);
        Include(drawn, py, s);
    }
    return drawn;
}

template <bool kOpaque>
[[gnu::target("avx2")]] void FillKeptAvx2(const PixelFrame& f, const std::vector<PixelSpan>& spans, const RingPen& pen)
{
    for (const PixelSpan& s : spans) FillSpanAvx2<kOpaque>(f.pixels + static_cast<std::size_t>(s.y) * f.width, s.from, s.to, pen);
}
#endif

// Fills the spans kept for a listener.
void FillKept(bool wide, const PixelFrame& f, const std::vector<PixelSpan>& spans, const RingPen& pen)
{
#ifdef PELLEX_HAS_AVX2_PATH
    if (wide) {
        if (pen.Opaque()) {
            FillKeptAvx2<true>(f, spans, pen);
        } else {
            FillKeptAvx2<false>(f, spans, pen);
        }
        return;
    }
#endif
    (void)wide;
    for (const PixelSpan& s : spans) FillSpan(f.pixels + static_cast<std::size_t>(s.y) * f.width, s.from, s.to, pen);
}

// Where the rows of a ring can come from its kept rows: the centre's row
// offsets (row centre minus cy) are then exact in double, so a ring moved by
// whole rows has the same offsets and the same half-widths. Floats of
// magnitude below 2^21 that are whole multiples of 2^-30 (all above 2^-7
// are) on frames less than 2^21 rows tall keep every offset within 53 bits.
bool RowsReusable(double cy, double outer, int frameHeight)
{
    constexpr double kLimit = 2097152.0;        // 2^21
    constexpr double kFineness = 1073741824.0;  // 2^30
    if (!(std::fabs(cy) < kLimit) || frameHeight >= kLimit) return false;
    if (2.0 * outer + 4.0 > kMaxCachedRows) return false;
    const double scaled = cy * kFineness;
    return static_cast<double>(static_cast<std::int64_t>(scaled)) == scaled;
}

void HalfWidths(bool wide, double* outer, double* hole, int first, int last, double c, double outer2,
                double inner2)
{
#ifdef PELLEX_HAS_AVX2_PATH
    if (wide && HasAvx2()) {
        HalfWidthsAvx2(outer, hole, first, last, c, outer2, inner2);
        return;
    }
#endif
    (void)wide;
    HalfWidthsPlain(outer, hole, first, last, c, outer2, inner2);
}

std::size_t SetOf(double outer2, double inner2, double centreFraction)
{
    std::uint64_t key = std::bit_cast<std::uint64_t>(centreFraction);
    key = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull;
    key ^= std::bit_cast<std::uint64_t>(outer2) + 0x632BE59BD9B4E019ull * std::bit_cast<std::uint64_t>(inner2);
    key *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::size_t>(key >> 60);
}

}  // namespace

PixelRect RingReach(float x, float y, float radius, int penWidth, int width, int height)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return {};
    if (width <= 0 || height <= 0) return {};
    const double outer = static_cast<double>(radius) + std::max(penWidth, 1) / 2.0;
    if (outer <= 0.0) return {};
    const double reach = outer + 2.0;
    if (x + reach < 0.0 || y + reach < 0.0 || x - reach > width || y - reach > height) return {};
    // Clamped first, the value is not negative and truncation floors it.
    const auto floorIn = [](double v, int last) {
        return static_cast<int>(std::min(std::max(v, 0.0), static_cast<double>(last)));
    };
    return PixelRect{floorIn(x - reach, width - 1), floorIn(y - reach, height - 1), floorIn(x + reach, width - 1) + 1,
                     floorIn(y + reach, height - 1) + 1};
}

RingRaster::RingRaster() : cache_(static_cast<std::size_t>(kSets) * kWays)
{
    static_assert(kSets == 16, "SetOf picks one of 16 sets");
}

const RingRaster::RowTable* RingRaster::CachedRows(double outer, double outer2, double inner2, double centreFraction)
{
    RowTable* set = cache_.data() + SetOf(outer2, inner2, centreFraction) * kWays;
    ++uses_;
    RowTable* oldest = set;
    for (int w = 0; w < kWays; ++w) {
        RowTable& t = set[w];
        if (t.centreFraction == centreFraction && t.outer2 == outer2 && t.inner2 == inner2) {
            t.lastUse = uses_;
            return &t;
        }
        if (t.lastUse < oldest->lastUse) oldest = &t;
    }
    // A row a whole row beyond the ring's reach on either side misses it for
    // certain, whatever the rounding: those bound the rows kept.
    RowTable& t = *oldest;
    t.outer2 = outer2;
    t.inner2 = inner2;
    t.centreFraction = centreFraction;
    t.lastUse = uses_;
    t.first = static_cast<int>(std::floor(centreFraction - 0.5 - outer)) - 1;
    const int last = static_cast<int>(std::ceil(centreFraction - 0.5 + outer)) + 1;
    const auto count = static_cast<std::size_t>(last - t.first + 1);
    t.outer.resize(count);
    t.hole.resize(count);
    HalfWidths(wideRegisters_, t.outer.data(), t.hole.data(), t.first, last, centreFraction, outer2, inner2);
    return &t;
}

// An outline of radius r and pen width w covers, in the pixel row at vertical
// distance dy from the centre, the columns whose centres lie strictly within
// sqrt((r + w/2)^2 - dy^2) of the centre, less those strictly within
// sqrt((r - w/2)^2 - dy^2). The half-widths come first, the fills follow; on
// processors with AVX2 both run in wider registers.
PixelRect RingRaster::Draw(const PixelFrame& frame, float x, float y, float radius, const RingPen& pen,
                           SpanListener* listener)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return {};
    if (frame.width <= 0 || frame.height <= 0) return {};
    const double cx = x;
    const double cy = y;
    const double halfPen = std::max(pen.width, 1) / 2.0;
    const double outer = static_cast<double>(radius) + halfPen;
    const double inner = static_cast<double>(radius) - halfPen;
    if (outer <= 0.0) return {};
    const double outer2 = outer * outer;
    const double inner2 = inner > 0.0 ? inner * inner : 0.0;

    const double rowTop = std::floor(cy - 0.5 - outer) + 1.0;
    const double rowBottom = std::ceil(cy - 0.5 + outer) - 1.0;
    if (rowBottom < 0.0 || rowTop > frame.height - 1.0) return {};
    int top = static_cast<int>(std::max(rowTop, 0.0));
    int bottom = static_cast<int>(std::min(rowBottom, frame.height - 1.0));

    const double* outerWidths;
    const double* holeWidths;
    if (RowsReusable(cy, outer, frame.height)) {
        const double wholeRows = std::floor(cy);
        const RowTable* rows = CachedRows(outer, outer2, inner2, cy - wholeRows);
        // Frame row py is row py - wholeRows of the kept ones.
        const int base = static_cast<int>(wholeRows) + rows->first;
        top = std::max(top, base);
        bottom = std::min(bottom, base + static_cast<int>(rows->outer.size()) - 1);
        if (top > bottom) return {};
        outerWidths = rows->outer.data() + (top - base);
        holeWidths = rows->hole.data() + (top - base);
    } else {
        const auto count = static_cast<std::size_t>(bottom - top + 1);
        if (scratch_.outer.size() < count) {
            scratch_.outer.resize(count);
            scratch_.hole.resize(count);
        }
        HalfWidths(wideRegisters_, scratch_.outer.data(), scratch_.hole.data(), top, bottom, cy, outer2, inner2);
        outerWidths = scratch_.outer.data();
        holeWidths = scratch_.hole.data();
    }

    const double left = cx - 0.5;
    // A listener hears of every span of the ring before any is filled: the
    // spans of one ring never share a pixel, so it still sees each pixel as
    // it was before the ring.
    SpanSink sink{nullptr};
    if (listener != nullptr) {
        kept_.clear();
        kept_.reserve(2 * static_cast<std::size_t>(bottom - top + 1));
        sink.kept = &kept_;
    }
    const bool wide = wideRegisters_ && HasAvx2();
    PixelRect drawn;
#ifdef PELLEX_HAS_AVX2_PATH
    if (wide) {
        // One copy of the loop per kind of pen keeps its test out of every span.
        drawn = pen.Opaque() ? FillRowsAvx2<true>(frame, outerWidths, holeWidths, top, bottom, left, pen, sink)
                             : FillRowsAvx2<false>(frame, outerWidths, holeWidths, top, bottom, left, pen, sink);
    } else
#endif
    {
        drawn = FillRowsPlain(frame, outerWidths, holeWidths, top, bottom, left, pen, sink);
    }
    if (listener != nullptr) {
        listener->WillFill(frame, kept_, pen);
        FillKept(wide, frame, kept_, pen);
    }
    return drawn.Empty() ? PixelRect{} : drawn;
}

}  // namespace pellex
