#pragma once
#include "core/SaverContext.h"

namespace pellex {

// Outline of circle i at its current centre, radius Diameter, in EraseColor.
void EraseCircle(SaverContext& c, int i);
// Outline of circle i at its current centre, radius Diameter, in CircleColor(i).
void DrawCircle(SaverContext& c, int i);
// One step of circle i (1..20): erase unless OverDraw, move, draw, advance
// the colour unless ChangeMode is Const.
void MoveAndDraw(SaverContext& c, int i);

}  // namespace pellex
