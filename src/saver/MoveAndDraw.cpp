/*
 * Moves one circle by its velocity and redraws its outline on the window.
 */
#include "saver/MoveAndDraw.h"

#include "saver/ColorCycle.h"
#include "saver/Numeric.h"

namespace pellex {

void EraseCircle(SaverContext& c, int i)
{
    c.window.DrawCircleOutline(c.s.PosX[i], c.s.PosY[i], c.s.Diameter, c.s.EraseColor);
}

void DrawCircle(SaverContext& c, int i)
{
    c.window.DrawCircleOutline(c.s.PosX[i], c.s.PosY[i], c.s.Diameter, c.s.CircleColor[i]);
}

void MoveAndDraw(SaverContext& c, int i)
{
    SaverState& s = c.s;
    // Must come before the move: erasing repaints the outline at the stored position, which the
    // next two lines overwrite.
    if (s.OverDraw == 0) EraseCircle(c, i);
    s.PosX[i] = F32(static_cast<double>(s.PosX[i]) + s.VelX[i]);
    s.PosY[i] = F32(static_cast<double>(s.PosY[i]) + s.VelY[i]);
    DrawCircle(c, i);
    // Comes after the draw, so this outline still has the colour from before the change.
    if (s.ChangeMode != kModeConst) AdvanceColor(s, i);
}

}  // namespace pellex
