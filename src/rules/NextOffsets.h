#pragma once
#include <array>
#include <cstdint>

#include "core/SaverState.h"

namespace pellex {

// From circle i to where each circle of 1..n will be after its next move:
// the offsets, rounded to float32, their squared lengths and their lengths,
// indexed by circle. `candidates` has bit j set for each circle j other than
// i whose squared length is not at or beyond `reach2` (a NaN length
// included): the only ones a search within that reach can choose. `ahead`
// has bit j set where the offset lies ahead of circle i's direction of
// travel.
struct NextOffsets {
    std::array<float, kMaxCircles + 4> dx, dy;
    std::array<double, kMaxCircles + 4> squared, length;
    std::uint32_t candidates;
    std::uint32_t ahead;
};

// `wide` lets the processor's wide registers compute them, four circles at
// a time, with the same results; the tests compare both ways.
void FindNextOffsets(const SaverState& s, int i, int n, double reach2, NextOffsets& out, bool wide = true);

}  // namespace pellex
