#include "rules/Rules.h"
#include "saver/StepStandard.h"

namespace pellex {

// Not written yet: moves like "Standard" meanwhile.
void StepGravitation(SaverContext& c) { StepStandard(c); }

}  // namespace pellex
