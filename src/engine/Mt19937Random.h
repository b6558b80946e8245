#pragma once
#include <cstdint>
#include <random>

#include "core/RandomSource.h"

namespace pellex {

// The one generator of a run: std::mt19937 with a 32-bit seed, each draw
// taking the top 24 bits so that every value is exact in float32.
class Mt19937Random final : public RandomSource {
public:
    explicit Mt19937Random(std::uint32_t seed) : engine_(seed) {}
    float Next() override;

    // A seed taken from the clock, for runs that are not meant to repeat.
    static std::uint32_t ClockSeed();

private:
    std::mt19937 engine_;
};

}  // namespace pellex
