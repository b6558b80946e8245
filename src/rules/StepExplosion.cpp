#include "rules/Rules.h"
#include "saver/StepStandard.h"

namespace pellex {

// Not written yet: moves like "Standard" meanwhile.
void StepExplosion(SaverContext& c) { StepStandard(c); }

}  // namespace pellex
