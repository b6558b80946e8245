#pragma once
#include <utility>
#include <vector>

#include "core/Surface.h"

namespace pellex {

// One drawing operation as the engine issued it.
struct DrawOp {
    enum class Kind { Circle, Clear };
    Kind kind = Kind::Circle;
    float x = 0, y = 0, radius = 0;
    Color color = 0;
    bool operator==(const DrawOp&) const = default;
};

// Passes every operation on to another surface and keeps a list of the
// drawing operations, for traces and tests.
class RecordingSurface final : public Surface {
public:
    explicit RecordingSurface(Surface& target) : target_(target) {}

    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        ops_.push_back({DrawOp::Kind::Circle, x, y, radius, color});
        target_.DrawCircleOutline(x, y, radius, color, style);
    }
    void Clear(Color backColor) override
    {
        ops_.push_back({DrawOp::Kind::Clear});
        target_.Clear(backColor);
    }
    void Flush() override { target_.Flush(); }

    const std::vector<DrawOp>& Ops() const { return ops_; }
    std::vector<DrawOp> TakeOps() { return std::exchange(ops_, {}); }

private:
    Surface& target_;
    std::vector<DrawOp> ops_;
};

}  // namespace pellex
