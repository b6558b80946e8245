#pragma once
#include "core/SaverContext.h"

namespace pellex {

// The 8-second change: new random colour steps in the Auto and Auto2
// modes, then new random velocities when ChangeAngle is 1.
void PeriodicChange(SaverContext& c);

}  // namespace pellex
