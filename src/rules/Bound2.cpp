#include "rules/CollisionSweep.h"
#include "rules/RuleSteps.h"

namespace pellex {

// Rule 7, "Bound2": the collisions of Billiards with a downward pull, a
// slightly wider contact and a top edge that sends a circle down at speed 1.
constexpr CollisionTraits kBound2{
    .contactFactor = 2.05,
    .contactInFloat32 = false,
    .gravity = true,
    .topEdgeSendsDownAtOne = true,
};

void StepBound2(SaverContext& c) { StepCollisions(c, kBound2); }

}  // namespace pellex
