#pragma once
#include "saver/SaverContext.h"

namespace pellex {

// One frame tick (an event of Timer1): the step procedure of RuleNo, then
// StepCount back to 0.
void FrameTick(SaverContext& c);

}  // namespace pellex
