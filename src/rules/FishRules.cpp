#include "rules/Rules.h"
#include "saver/StepStandard.h"

namespace pellex {

// Not written yet: move like "Standard" meanwhile.
void StepFish(SaverContext& c) { StepStandard(c); }
void StepFish2(SaverContext& c) { StepStandard(c); }

}  // namespace pellex
