/*
 * Draws floats from 0 up to but not including 1, and derives seeds from the clock.
 */
#include "engine/Mt19937Random.h"

#include <chrono>

namespace pellex {

float Mt19937Random::Next()
{
    // The largest value, 16777215, gives 16777215/16777216, still below 1.
    const std::uint32_t bits = static_cast<std::uint32_t>(engine_()) >> 8;
    return static_cast<float>(bits) * 0x1p-24f;
}

std::uint32_t Mt19937Random::ClockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return static_cast<std::uint32_t>(ns ^ (ns >> 32));
}

}  // namespace pellex
