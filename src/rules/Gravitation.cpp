#include <cmath>

#include "rules/RuleSteps.h"
#include "core/LookAhead.h"
#include "core/MoveAndDraw.h"
#include "core/Numeric.h"
#include "core/StepBudget.h"

namespace pellex {

namespace {

// An edge does not reflect: the component becomes a crawl of 1 back inwards,
// so a circle flung out by a strong pull near the centre cannot run away.
void CrawlBackAtEdges(float pos, float& vel, float low, float high)
{
    const float next = NextCoordinate(pos, vel);
    if (next < low) {
        vel = 1.0f;
    } else if (next > high) {
        vel = -1.0f;
    }
}

}  // namespace

// Rule 3, "Gravitation": a pull of 100 / distance towards the screen centre.
// Counts circle steps.
void StepGravitation(SaverContext& c)
{
    SaverState& s = c.s;
    const double centreX = 0.5 * s.ScreenW;  // a half pixel on odd sizes
    const double centreY = 0.5 * s.ScreenH;
    const float penWidth = c.s.Style.PenWidth;
    const float right = s.ScreenW;
    const float bottom = s.ScreenH;
    while (CircleStepBudgetLeft(c)) {
        const int n = CirclesInPlay(s);
        for (int i = 1; i <= n; ++i) {
            MoveAndDraw(c, i);

            const double dx = s.PosX[i] - centreX;
            const double dy = s.PosY[i] - centreY;
            const double dist = std::sqrt(dx * dx + dy * dy);
            // Within a pixel of the centre the direction means nothing and
            // the pull would pass 100: leave the velocity alone.
            if (dist > 1.0) {
                const float pull = F32(100.0 / dist);
                s.VelX[i] = F32(s.VelX[i] - static_cast<double>(pull) * dx / dist);
                s.VelY[i] = F32(s.VelY[i] - static_cast<double>(pull) * dy / dist);
            }

            CrawlBackAtEdges(s.PosX[i], s.VelX[i], penWidth, right);
            CrawlBackAtEdges(s.PosY[i], s.VelY[i], penWidth, bottom);
            CountStep(s);
        }
    }
}

}  // namespace pellex
