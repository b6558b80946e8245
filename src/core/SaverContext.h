#pragma once
#include "core/RandomSource.h"
#include "core/Surface.h"
#include "core/SaverState.h"

namespace pellex {

// What a step procedure works on: the state, the surface it draws on and the
// animation's one random generator. Built by whoever drives the engine (the
// animation driver, a test); the engine keeps no other state.
struct SaverContext {
    SaverState& s;
    Surface& surface;
    RandomSource& random;
};

}  // namespace pellex
