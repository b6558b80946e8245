#pragma once
#include <atomic>

#include "core/RandomSource.h"
#include "core/Surface.h"
#include "core/SaverState.h"

namespace pellex {

// What a step procedure works on: the state, the surface it draws on and the
// animation's one random generator. Built by whoever drives the engine (the
// animation driver, a test); the engine keeps no other state.
//
// `stopRequested`, when given, may be set from another thread (input seen
// while a tick runs): the step procedures then stop at the next sweep, so
// that a tick of any length ends within one sweep. The cut tick's state is
// not one the animation would reach; the caller is expected to end it.
struct SaverContext {
    SaverState& s;
    Surface& surface;
    RandomSource& random;
    const std::atomic<bool>* stopRequested = nullptr;
};

}  // namespace pellex
