/*
 * Steps one circle on the context's surface; erase and draw both read the stored centre, so their
 * order around the move matters.
 */
#include "core/MoveAndDraw.h"

#include "core/ColorCycle.h"
#include "core/Numeric.h"

namespace pellex {

void EraseCircle(SaverContext& c, int i)
{
    c.surface.DrawCircleOutline(c.s.PosX[i], c.s.PosY[i], c.s.Diameter, c.s.EraseColor, c.s.Style);
}

void DrawCircle(SaverContext& c, int i)
{
    c.surface.DrawCircleOutline(c.s.PosX[i], c.s.PosY[i], c.s.Diameter, c.s.CircleColor[i], c.s.Style);
}

void MoveAndDraw(SaverContext& c, int i)
{
    SaverState& s = c.s;
    if (s.OverDraw == 0) EraseCircle(c, i);
    s.PosX[i] = F32(static_cast<double>(s.PosX[i]) + s.VelX[i]);
    s.PosY[i] = F32(static_cast<double>(s.PosY[i]) + s.VelY[i]);
    DrawCircle(c, i);
    // Comes after the draw, so the new colour first shows at the next step.
    if (s.ChangeMode != Stored(ChangeMode::Const)) AdvanceColor(s, i);
}

}  // namespace pellex
