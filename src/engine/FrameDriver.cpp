#include "engine/FrameDriver.h"

#include "core/StepBudget.h"

#include "rules/RuleTable.h"

namespace pellex {

void FrameTick(SaverContext& c)
{
    RuleNumbered(c.s.RuleNo).step(c);
    c.s.StepCount = 0;
    // A cut tick is never shown: what it drew may wait for the next flush.
    if (!StopRequested(c)) c.surface.Flush();
}

}  // namespace pellex
