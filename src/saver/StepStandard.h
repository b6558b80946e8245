#pragma once
#include "saver/SaverContext.h"

namespace pellex {

// Rule 1, "Standard": straight flight, bouncing off the screen edges with a
// margin of half the radius. Counts circle steps.
void StepStandard(SaverContext& c);

}  // namespace pellex
