#include "rules/FishSchool.h"
#include "rules/RuleSteps.h"

namespace pellex {

// Rule 8, "Fish2": every circle moves, then all steer; only neighbours
// ahead count, attraction by heading, a push off the walls that grows with the
// size. Counts sweeps.
constexpr FishTraits kFish2{
    .moveAllBeforeSteering = true,
    .onlyNeighboursAhead = true,
    .attractionGainOfLimit = 0.1,
    .attractionSignFromHeading = true,
    .wallPushScalesWithSize = true,
    .wallTurnsOtherComponent = true,
};

void StepFish2(SaverContext& c) { StepFishSchool(c, kFish2); }

}  // namespace pellex
