#include "rules/NextOffsets.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"
#include "core/WideRegisters.h"

#ifdef PELLEX_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace pellex {

namespace {

// Ahead: the dot product with the velocity, rounded half to even to a whole
// number (AheadDot), is positive. That holds exactly when the unrounded
// product exceeds 0.5 (0.5 itself rounds to 0), which also settles products
// beyond the 16-bit range by their sign instead of letting them wrap.
constexpr double kAheadAbove = 0.5;

void FindPlain(const SaverState& s, int i, int n, double reach2, NextOffsets& out)
{
    out.candidates = 0;
    out.ahead = 0;
    const double velX = s.VelX[i];
    const double velY = s.VelY[i];
    for (int j = 1; j <= n; ++j) {
        const float dx = F32(static_cast<double>(s.PosX[j]) + s.VelX[j] - s.PosX[i]);
        const float dy = F32(static_cast<double>(s.PosY[j]) + s.VelY[j] - s.PosY[i]);
        const double squared = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        out.dx[j] = dx;
        out.dy[j] = dy;
        out.squared[j] = squared;
        out.length[j] = std::sqrt(squared);
        if (!(squared >= reach2) && j != i) out.candidates |= std::uint32_t{1} << j;
        if (velX * dx + velY * dy > kAheadAbove) out.ahead |= std::uint32_t{1} << j;
    }
}

#ifdef PELLEX_HAS_AVX2_PATH
// The same operations in the same order on four lanes (no fused
// multiply-add), so the same values. Blocks start at circles 1, 5, 9, 13 and
// 17, so the last lane read is circle kMaxCircles.
[[gnu::target("avx2")]] void FindAvx2(const SaverState& s, int i, int n, double reach2, NextOffsets& out)
{
    static_assert(kMaxCircles % 4 == 0, "blocks of four end at the last circle");
    const __m256d fromX = _mm256_set1_pd(s.PosX[i]);
    const __m256d fromY = _mm256_set1_pd(s.PosY[i]);
    const __m256d reach = _mm256_set1_pd(reach2);
    const __m256d velX = _mm256_set1_pd(s.VelX[i]);
    const __m256d velY = _mm256_set1_pd(s.VelY[i]);
    const __m256d aheadAbove = _mm256_set1_pd(kAheadAbove);
    std::uint32_t candidates = 0, ahead = 0;
    for (int j = 1; j <= n; j += 4) {
        const __m256d px = _mm256_cvtps_pd(_mm_loadu_ps(&s.PosX[j]));
        const __m256d py = _mm256_cvtps_pd(_mm_loadu_ps(&s.PosY[j]));
        const __m256d vx = _mm256_cvtps_pd(_mm_loadu_ps(&s.VelX[j]));
        const __m256d vy = _mm256_cvtps_pd(_mm_loadu_ps(&s.VelY[j]));
        const __m128 dx = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_add_pd(px, vx), fromX));
        const __m128 dy = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_add_pd(py, vy), fromY));
        const __m256d wx = _mm256_cvtps_pd(dx);
        const __m256d wy = _mm256_cvtps_pd(dy);
        const __m256d squared = _mm256_add_pd(_mm256_mul_pd(wx, wx), _mm256_mul_pd(wy, wy));
        _mm_storeu_ps(&out.dx[j], dx);
        _mm_storeu_ps(&out.dy[j], dy);
        _mm256_storeu_pd(&out.squared[j], squared);
        _mm256_storeu_pd(&out.length[j], _mm256_sqrt_pd(squared));
        const auto within = static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_cmp_pd(squared, reach, _CMP_NGE_UQ)));
        candidates |= within << j;
        const __m256d dot = _mm256_add_pd(_mm256_mul_pd(velX, wx), _mm256_mul_pd(velY, wy));
        ahead |= static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_cmp_pd(dot, aheadAbove, _CMP_GT_OQ))) << j;
    }
    // Lanes past n computed circles not in play.
    const std::uint32_t inPlay = (std::uint32_t{1} << (n + 1)) - 2;
    out.candidates = candidates & inPlay & ~(std::uint32_t{1} << i);
    out.ahead = ahead & (inPlay | (std::uint32_t{1} << i));
}
#endif

}  // namespace

void FindNextOffsets(const SaverState& s, int i, int n, double reach2, NextOffsets& out, bool wide)
{
    n = std::clamp(n, 0, kMaxCircles);
#ifdef PELLEX_HAS_AVX2_PATH
    if (wide && HasAvx2()) {
        FindAvx2(s, i, n, reach2, out);
        return;
    }
#endif
    (void)wide;
    FindPlain(s, i, n, reach2, out);
}

}  // namespace pellex
