#include "rules/FishSchool.h"
#include "rules/RuleSteps.h"

namespace pellex {

// Rule 5, "Fish": circle by circle, every neighbour counts, a fixed
// push off the walls. Counts circle steps.
constexpr FishTraits kFish{
    .moveAllBeforeSteering = false,
    .onlyNeighboursAhead = false,
    .attractionGainOfLimit = 0.2,
    .attractionSignFromHeading = false,
    .wallPushScalesWithSize = false,
    .wallTurnsOtherComponent = false,
};

void StepFish(SaverContext& c) { StepFishSchool(c, kFish); }

}  // namespace pellex
