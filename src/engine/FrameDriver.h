#pragma once
#include "core/SaverContext.h"

namespace pellex {

// One frame tick (every timer step): the step procedure of RuleNo, then
// StepCount back to 0 and the tick's drawing flushed to the surface (not
// when the tick was cut short: it is not shown).
void FrameTick(SaverContext& c);

}  // namespace pellex
