#pragma once
#include <cstdint>
#include <vector>

#include "core/Surface.h"
#include "render/PixelRect.h"

namespace pellex {


// The pixel rows of one outline, one cell per row: columns from..to less the
// hole holeFrom..holeTo; a range is empty when its end lies before its start.
struct RowSpans {
    int* from;
    int* to;
    int* holeFrom;
    int* holeTo;
};

// The saver window's drawing in memory: a width x height buffer of 32-bit
// pixels 0xFFRRGGBB, the layout Qt's RGB32 images use, so a window can show
// it without converting.
//
// An outline of radius r and pen width w covers the pixels whose centres lie
// at a distance d from the circle's centre with r - w/2 <= d < r + w/2. Each
// such pixel is combined with the pen exactly once, and the same outline in
// the background colour covers exactly the same pixels.
class RasterSurface : public Surface {
public:
    RasterSurface(int width, int height);

    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override;
    void Clear(Color backColor) override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    // The pixel as a colour red + 256 * green + 65536 * blue.
    Color PixelAt(int x, int y) const;

    // Draws without the processor's wide registers from now on. Both ways
    // give the same pixels; the tests compare them.
    void DisableWideRegisters() { wideRegisters_ = false; }

    // The part of the buffer changed since the last call.
    PixelRect TakeDirtyRect();

    // Converts between colours and the buffer's pixel layout.
    static std::uint32_t ToPixel(Color color);
    static Color ToColor(std::uint32_t pixel);

private:

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::vector<int> spans_;  // scratch of DrawCircleOutline: four RowSpans arrays, one cell per row
    PixelRect dirty_;
    bool wideRegisters_ = true;
};

}  // namespace pellex
