#pragma once
#include "platform/RandomSource.h"
#include "platform/Surface.h"
#include "saver/SaverState.h"

namespace pellex {

// What a step procedure works on: the state, the window it draws on and the
// run's one random generator. Built by whoever drives the engine (the saver
// window, the simulator, a test); the engine keeps no other state.
struct SaverContext {
    SaverState& s;
    Surface& window;
    RandomSource& random;
};

}  // namespace pellex
