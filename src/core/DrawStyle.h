#pragma once
#include <cstdint>

#include "core/Color.h"

namespace pellex {

// Binary raster operations of the outlines; the values are the ones traces
// and loaded states use.
enum class RasterOp : std::int16_t {
    CopyPen = 13,      // the pixel takes the pen colour
    MergePenNot = 14,  // the pixel becomes pen OR (NOT pixel)
};

// How an animation draws. Part of its state: the start-up sets it and some
// rules read the pen width for their margins.
struct DrawStyle {
    // A new animation draws with a 1-pixel copy pen on black.
    std::int16_t PenWidth = 1;
    RasterOp Rop = RasterOp::CopyPen;
    Color BackColor = kBlack;
};

}  // namespace pellex
