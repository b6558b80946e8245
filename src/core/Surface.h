#pragma once
#include "core/Color.h"
#include "core/DrawStyle.h"

namespace pellex {

// Where an animation draws: outlines and clears, nothing else. How they look
// (pen width, raster operation, background colour) comes with each call from
// the animation's state.
class Surface {
public:
    virtual ~Surface() = default;

    // Unfilled outline of the given centre and radius in the style's pen
    // width and raster operation. Drawing the same outline in the background
    // colour must cover exactly the same pixels.
    virtual void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) = 0;
    // Fills the whole surface with the background colour.
    virtual void Clear(Color backColor) = 0;
    // The tick's drawing is done: a surface that holds outlines back until
    // then puts them into its pixels now, before anything shows them.
    virtual void Flush() {}
};

}  // namespace pellex
