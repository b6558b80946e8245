#pragma once
#include <cstdint>

namespace pellex {

// How colours change (the ChangeMode setting) and how outlines are drawn
// (DrawMode): the numbers that mean something. The store and the state keep
// a number as it was stored, since a hand-edited store may hold any other;
// each reader then does what it does for an unknown number.
enum class ChangeMode : std::int16_t { Auto = 1, Manual = 2, Const = 3, Auto2 = 4 };
// 1 a copy pen on black, 2 a merge-not pen on white; any other number keeps
// a new animation's style.
enum class DrawMode : std::int16_t { OnBlack = 1, OnWhite = 2 };

// The number a mode is stored as.
constexpr std::int16_t Stored(ChangeMode mode) { return static_cast<std::int16_t>(mode); }
constexpr std::int16_t Stored(DrawMode mode) { return static_cast<std::int16_t>(mode); }

}  // namespace pellex
