#pragma once
#include <cstdint>

namespace pellex {

// Colours are red + 256 * green + 65536 * blue, each level 0..255.
using Color = std::uint32_t;

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

// Binary raster operations of the saver window.
constexpr int kRopCopyPen = 13;      // the pixel takes the pen colour
constexpr int kRopMergePenNot = 14;  // the pixel becomes pen OR (NOT pixel)

// The saver window as the engine sees it: outlines, clearing and the three
// window properties that decide how drawing looks.
class Surface {
public:
    virtual ~Surface() = default;

    // Unfilled outline of the given centre and radius in the current pen
    // width and raster operation. Drawing the same outline in the background
    // colour must cover exactly the same pixels.
    virtual void DrawCircleOutline(float x, float y, float radius, Color color) = 0;
    // Fills the whole window with the background colour.
    virtual void Clear() = 0;

    virtual std::int16_t PenWidth() const = 0;
    virtual void SetPenWidth(std::int16_t width) = 0;
    virtual int RasterOp() const = 0;
    virtual void SetRasterOp(int rop) = 0;
    virtual Color BackColor() const = 0;
    virtual void SetBackColor(Color color) = 0;
};

}  // namespace pellex
