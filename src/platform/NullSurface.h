#pragma once
#include "platform/Surface.h"

namespace pellex {

// A window that keeps its properties and draws nothing: for runs where only
// the state matters.
class NullSurface final : public Surface {
public:
    void DrawCircleOutline(float, float, float, Color) override {}
    void Clear() override {}
    std::int16_t PenWidth() const override { return penWidth_; }
    void SetPenWidth(std::int16_t width) override { penWidth_ = width; }
    int RasterOp() const override { return rasterOp_; }
    void SetRasterOp(int rop) override { rasterOp_ = rop; }
    Color BackColor() const override { return backColor_; }
    void SetBackColor(Color color) override { backColor_ = color; }

private:
    std::int16_t penWidth_ = 1;
    int rasterOp_ = kRopCopyPen;
    Color backColor_ = kBlack;
};

}  // namespace pellex
