#include "rules/CollisionSweep.h"
#include "rules/RuleSteps.h"

namespace pellex {

// Rule 6, "Billiards": elastic collisions on a table without gravity.
constexpr CollisionTraits kBilliards{
    .contactFactor = 2.0,
    .contactInFloat32 = true,
    .gravity = false,
    .topEdgeSendsDownAtOne = false,
};

void StepBilliards(SaverContext& c) { StepCollisions(c, kBilliards); }

}  // namespace pellex
