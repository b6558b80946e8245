#pragma once
#include <array>
#include <cstdint>

#include "core/Color.h"
#include "core/DrawStyle.h"
#include "core/Modes.h"

namespace pellex {

constexpr int kMaxCircles = 20;

// Per-circle cells 1..kMaxCircles; cell 0 exists only so that circle i lives
// in cell i, and is never read or written.
template <typename T>
using CircleArray = std::array<T, kMaxCircles + 1>;

// The whole state of one animation, how it draws included. The fields keep
// the names they have in the simulator's trace and its --load-state files
// (PascalCase, one per traced field), so a trace reads against this struct
// name for name. A plain value:
// zero (and a 1-pixel copy pen on black) when created, filled by RunStartup,
// then changed only by frame ticks and the periodic change. It can be copied,
// compared, hashed and loaded as a whole.
struct SaverState {
    std::int16_t ScreenW = 0;
    std::int16_t ScreenH = 0;

    CircleArray<float> PosX{}, PosY{};
    CircleArray<float> VelX{}, VelY{};
    CircleArray<float> PhaseR{}, PhaseG{}, PhaseB{};
    CircleArray<float> PhaseStepR{}, PhaseStepG{}, PhaseStepB{};
    CircleArray<Color> CircleColor{};

    float TwoPi = 0.0f;
    Color EraseColor = 0;
    float Diameter = 0.0f;  // the radius every circle is drawn with

    std::int16_t Speed = 0;
    std::int16_t Number = 0;
    std::int16_t OverDraw = 0;
    std::int16_t ChangeAngle = 0;
    std::int16_t ChangeMode = 0;
    std::int16_t RuleNo = 0;
    std::int16_t StepCount = 0;
    std::int16_t FishSight = 0;
    std::int16_t NeedBurst = 0;  // 0 false, -1 true

    DrawStyle Style{};
};

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

}  // namespace pellex
