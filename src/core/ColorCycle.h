#pragma once
#include "core/SaverState.h"

namespace pellex {

// Colour level 0..255 of a phase: 127.5 * (1 - cos p), half to even.
int PhaseToLevel(float phase);

// Advances the three phases of circle i (each wrapping once past TwoPi) and
// computes the colour of its next step.
void AdvanceColor(SaverState& s, int i);

}  // namespace pellex
