#include <cmath>

#include "rules/RuleSteps.h"
#include "core/LookAhead.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"

namespace pellex {

// Rule 2, "Bound": constant fall, elastic side walls and floor; a circle that
// would rise past the top is sent down at a crawl of 1 instead of bouncing,
// which keeps the bounce heights from building up. Counts circle steps.
void StepBound(SaverContext& c)
{
    SaverState& s = c.s;
    const float fallAccel = F32(0.01 * static_cast<double>(s.Diameter));
    const auto [low, highX, highY] = HalfRadiusBoundsOf(s);
    while (CircleStepBudgetLeft(c)) {
        const int n = CirclesInPlay(s);
        for (int i = 1; i <= n; ++i) {
            MoveAndDraw(c, i);
            s.VelY[i] = F32(static_cast<double>(s.VelY[i]) + fallAccel);

            const float nx = NextCoordinate(s.PosX[i], s.VelX[i]);
            if (nx < low) {
                s.VelX[i] = std::fabs(s.VelX[i]);
            } else if (nx > highX) {
                s.VelX[i] = -std::fabs(s.VelX[i]);
            }

            const float ny = NextCoordinate(s.PosY[i], s.VelY[i]);
            if (ny < low) {
                s.VelY[i] = 1.0f;
            } else if (ny > highY) {
                s.VelY[i] = -std::fabs(s.VelY[i]);
            }
            CountStep(s);
        }
    }
}

}  // namespace pellex
