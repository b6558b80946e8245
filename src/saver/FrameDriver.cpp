/*
 * Runs one frame by dispatching the state's rule number to its step procedure and then clearing
 * the step count.
 */
#include "saver/FrameDriver.h"

#include "rules/Rules.h"
#include "saver/StepStandard.h"

namespace pellex {

namespace {

using StepProcedure = void (*)(SaverContext&);

StepProcedure StepFor(std::int16_t ruleNo)
{
    switch (ruleNo) {
        case 2: return StepBound;
        case 3: return StepGravitation;
        case 4: return StepChase;
        case 5: return StepFish;
        case 6: return StepBilliards;
        case 7: return StepBound2;
        case 8: return StepFish2;
        case 9: return StepExplosion;
        default: return StepStandard;
    }
}

}  // namespace

void FrameTick(SaverContext& c)
{
    StepFor(c.s.RuleNo)(c);
    // A count left standing would use up the next tick's budget, since the procedures work while
    // StepCount < Speed.
    c.s.StepCount = 0;
}

}  // namespace pellex
