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

// A window that keeps its three properties itself, as plain values.
class SurfaceWithProperties : public Surface {
public:
    std::int16_t PenWidth() const override { return penWidth_; }
    void SetPenWidth(std::int16_t width) override { penWidth_ = width; }
    int RasterOp() const override { return rasterOp_; }
    void SetRasterOp(int rop) override { rasterOp_ = rop; }
    Color BackColor() const override { return backColor_; }
    void SetBackColor(Color color) override { backColor_ = color; }

private:
    // A new window draws with a 1-pixel copy pen on black.
    std::int16_t penWidth_ = 1;
    int rasterOp_ = kRopCopyPen;
    Color backColor_ = kBlack;
};

// A window that passes everything on to another one; a subclass adds what
// it needs around the drawing.
class ForwardingSurface : public Surface {
public:
    explicit ForwardingSurface(Surface& target) : target_(target) {}

    void DrawCircleOutline(float x, float y, float radius, Color color) override
    {
        target_.DrawCircleOutline(x, y, radius, color);
    }
    void Clear() override { target_.Clear(); }
    std::int16_t PenWidth() const override { return target_.PenWidth(); }
    void SetPenWidth(std::int16_t width) override { target_.SetPenWidth(width); }
    int RasterOp() const override { return target_.RasterOp(); }
    void SetRasterOp(int rop) override { target_.SetRasterOp(rop); }
    Color BackColor() const override { return target_.BackColor(); }
    void SetBackColor(Color color) override { target_.SetBackColor(color); }

private:
    Surface& target_;
};

}  // namespace pellex
