#pragma once
#include "core/SaverContext.h"

// The motion rules, one file each; each is a plain step procedure over the
// animation's state that works while StepCount < Speed. RuleTable lists them.
namespace pellex {

void StepStandard(SaverContext& c);
void StepBound(SaverContext& c);
void StepGravitation(SaverContext& c);
void StepChase(SaverContext& c);
void StepFish(SaverContext& c);
void StepBilliards(SaverContext& c);
void StepBound2(SaverContext& c);
void StepFish2(SaverContext& c);
void StepExplosion(SaverContext& c);

}  // namespace pellex
