#pragma once
#include "saver/SaverContext.h"

// The motion rules beyond "Standard"; each is a plain step procedure over the
// saver state that works while StepCount < Speed.
namespace pellex {

void StepBound(SaverContext& c);        // rule 2
void StepGravitation(SaverContext& c);  // rule 3
void StepChase(SaverContext& c);        // rule 4
void StepFish(SaverContext& c);         // rule 5
void StepBilliards(SaverContext& c);    // rule 6
void StepBound2(SaverContext& c);       // rule 7
void StepFish2(SaverContext& c);        // rule 8
void StepExplosion(SaverContext& c);    // rule 9

}  // namespace pellex
