#pragma once
#include <deque>
#include <initializer_list>
#include <stdexcept>

#include "render/NullSurface.h"
#include "core/RandomSource.h"
#include "render/RecordingSurface.h"
#include "core/SaverContext.h"
#include "core/SaverState.h"

namespace pellex::test {

// Hands out the given numbers in order; running out is a test failure.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<float> values) : values_(values) {}
    void Push(float v) { values_.push_back(v); }
    float Next() override
    {
        if (values_.empty()) throw std::logic_error("ScriptedRandom: no draw left");
        const float v = values_.front();
        values_.pop_front();
        ++drawn_;
        return v;
    }
    int Drawn() const { return drawn_; }
    std::size_t Left() const { return values_.size(); }

private:
    std::deque<float> values_;
    int drawn_ = 0;
};

// A state, a recording window and a scripted random source, wired together.
// Starts from a small valid state: 800x600, Diameter 10, Speed 1, Number 1,
// OverDraw 1, ChangeMode 2, TwoPi, pen width 1, copy pen on black.
struct TestRig {
    SaverState s;
    NullSurface blank;
    RecordingSurface window{blank};
    ScriptedRandom random;
    SaverContext c{s, window, random};

    TestRig()
    {
        s.ScreenW = 800;
        s.ScreenH = 600;
        s.TwoPi = 6.283184f;
        s.Diameter = 10.0f;
        s.Speed = 1;
        s.Number = 1;
        s.OverDraw = 1;
        s.ChangeMode = Stored(ChangeMode::Manual);
        s.RuleNo = 1;
    }

    void Place(int i, float x, float y, float vx, float vy)
    {
        s.PosX[i] = x;
        s.PosY[i] = y;
        s.VelX[i] = vx;
        s.VelY[i] = vy;
    }

    // Puts circle i where one step with velocity (vx, vy) takes it to (x, y):
    // how the edge tests, which look one step ahead, are reached exactly.
    void ArriveAt(int i, float x, float y, float vx, float vy) { Place(i, x - vx, y - vy, vx, vy); }

    int CirclesDrawn() const
    {
        int n = 0;
        for (const auto& op : window.Ops()) n += op.kind == DrawOp::Kind::Circle;
        return n;
    }
};

}  // namespace pellex::test
