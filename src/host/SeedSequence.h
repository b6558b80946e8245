#pragma once
#include <cstdint>

namespace pellex {

// The seeds of one run's animations. The first is the clock's seed as it
// is, so that a run with one output starts exactly as a lone animation
// seeded from the clock; every later one (another output, a restart after a
// resize or SIGUSR1) steps on by an odd constant, so no two of a run repeat
// before 2^32 seeds.
class SeedSequence {
public:
    explicit SeedSequence(std::uint32_t clockSeed) : next_(clockSeed) {}

    std::uint32_t Next()
    {
        const std::uint32_t seed = next_;
        next_ += kStride;
        return seed;
    }

    // The golden ratio's fraction of 2^32: odd, and spreads nearby seeds.
    static constexpr std::uint32_t kStride = 0x9E3779B9u;

private:
    std::uint32_t next_;
};

}  // namespace pellex
