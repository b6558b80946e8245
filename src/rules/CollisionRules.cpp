#include "rules/Rules.h"
#include "saver/StepStandard.h"

namespace pellex {

// Not written yet: move like "Standard" meanwhile.
void StepBilliards(SaverContext& c) { StepStandard(c); }
void StepBound2(SaverContext& c) { StepStandard(c); }

}  // namespace pellex
