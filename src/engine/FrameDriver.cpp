#include "engine/FrameDriver.h"

#include "rules/RuleTable.h"

namespace pellex {

void FrameTick(SaverContext& c)
{
    RuleNumbered(c.s.RuleNo).step(c);
    c.s.StepCount = 0;
    c.surface.Flush();
}

}  // namespace pellex
