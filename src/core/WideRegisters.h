#pragma once

// Whether this build and this processor can run the AVX2 paths. Every such
// path has a plain twin giving the same results, for other processors and
// for the browser.
#if defined(__GNUC__) && defined(__x86_64__)
#define PELLEX_HAS_AVX2_PATH 1
#endif

namespace pellex {

inline bool HasAvx2()
{
#ifdef PELLEX_HAS_AVX2_PATH
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace pellex
