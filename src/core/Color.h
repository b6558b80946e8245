#pragma once
#include <cstdint>

namespace pellex {

// Colours are red + 256 * green + 65536 * blue, each level 0..255.
using Color = std::uint32_t;

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

}  // namespace pellex
