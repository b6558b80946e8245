#pragma once
#include "core/SaverContext.h"
#include "settings/Settings.h"

namespace pellex {

// The start-up of an animation on a zero state, from converted settings and
// the size of the surface in pixels. The random source comes seeded (the
// saver seeds it from the clock, the simulator from its --seed). Starting
// the timers is left to the caller.
void RunStartup(SaverContext& c, const Settings& settings, int screenWidth, int screenHeight);

}  // namespace pellex
