/*
 * Describes the saver state as a table of rows, each joining a printed name to a type tag and,
 * where the value sits directly in SaverState, a pointer to that member. The trace writer walks
 * the rows in order, and the state loader looks a row up by name; both then switch on the tag to
 * know which pointer to follow. A new field of an existing kind needs only a new row, a new kind
 * also needs a case in both switches.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/Surface.h"
#include "core/SaverState.h"

namespace pellex::sim {

// The fields of a trace line and of a --load-state object, in trace order.
// One table serves both, so the two can never disagree on a name.
struct StateField {
    // The tag decides which pointer below is followed, and that one must be set, as nobody tests
    // it for null. PenWidth, RasterOp and BackColor have no pointer because they live in the
    // nested Style.
    enum class Type { Int16, Float, ColorValue, FloatCells, ColorCells, PenWidth, RasterOp, BackColor };
    std::string_view name;
    Type type;
    std::int16_t SaverState::*int16 = nullptr;
    float SaverState::*real = nullptr;
    Color SaverState::*color = nullptr;
    CircleArray<float> SaverState::*floatCells = nullptr;
    CircleArray<Color> SaverState::*colorCells = nullptr;
};

inline const std::array<StateField, 28>& StateFields()
{
    using T = StateField::Type;
    using S = SaverState;
    // The size must equal the number of rows: a row left out would be zero-filled, giving an empty
    // name and an Int16 tag with a null pointer.
    static const std::array<StateField, 28> fields{{
        {"ScreenW", T::Int16, &S::ScreenW},
        {"ScreenH", T::Int16, &S::ScreenH},
        {"Diameter", T::Float, nullptr, &S::Diameter},
        {"TwoPi", T::Float, nullptr, &S::TwoPi},
        {"Speed", T::Int16, &S::Speed},
        {"Number", T::Int16, &S::Number},
        {"OverDraw", T::Int16, &S::OverDraw},
        {"ChangeAngle", T::Int16, &S::ChangeAngle},
        {"ChangeMode", T::Int16, &S::ChangeMode},
        {"RuleNo", T::Int16, &S::RuleNo},
        {"StepCount", T::Int16, &S::StepCount},
        {"FishSight", T::Int16, &S::FishSight},
        {"NeedBurst", T::Int16, &S::NeedBurst},
        {"PenWidth", T::PenWidth},
        {"RasterOp", T::RasterOp},
        {"BackColor", T::BackColor},
        {"EraseColor", T::ColorValue, nullptr, nullptr, &S::EraseColor},
        {"PosX", T::FloatCells, nullptr, nullptr, nullptr, &S::PosX},
        {"PosY", T::FloatCells, nullptr, nullptr, nullptr, &S::PosY},
        {"VelX", T::FloatCells, nullptr, nullptr, nullptr, &S::VelX},
        {"VelY", T::FloatCells, nullptr, nullptr, nullptr, &S::VelY},
        {"PhaseR", T::FloatCells, nullptr, nullptr, nullptr, &S::PhaseR},
        {"PhaseG", T::FloatCells, nullptr, nullptr, nullptr, &S::PhaseG},
        {"PhaseB", T::FloatCells, nullptr, nullptr, nullptr, &S::PhaseB},
        {"PhaseStepR", T::FloatCells, nullptr, nullptr, nullptr, &S::PhaseStepR},
        {"PhaseStepG", T::FloatCells, nullptr, nullptr, nullptr, &S::PhaseStepG},
        {"PhaseStepB", T::FloatCells, nullptr, nullptr, nullptr, &S::PhaseStepB},
        {"CircleColor", T::ColorCells, nullptr, nullptr, nullptr, nullptr, &S::CircleColor},
    }};
    return fields;
}

}  // namespace pellex::sim
