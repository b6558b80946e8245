#pragma once
#include <cstdint>
#include <string>

#include "settings/SettingsStore.h"

namespace pellex {

// How colours change (ChangeMode). A hand-edited store may hold any other
// number; it is kept as it is.
enum class ChangeMode : std::int16_t { Auto = 1, Manual = 2, Const = 3, Auto2 = 4 };
// How outlines are drawn (DrawMode): 1 a copy pen on black, 2 a merge-not
// pen on white; any other number keeps a new animation's style.
enum class DrawMode : std::int16_t { OnBlack = 1, OnWhite = 2 };

// The stored settings, converted: what an animation starts from.
struct Settings {
    std::int16_t LineWidth = 0;
    float Diameter = 0.0f;
    std::int16_t Speed = 0;
    std::string Rule;
    std::int16_t Number = 0;
    std::int16_t RStep = 0, GStep = 0, BStep = 0;
    std::int16_t OverDraw = 0;
    std::int16_t ChangeAngle = 0;
    DrawMode Draw = DrawMode::OnBlack;
    ChangeMode Colors = ChangeMode::Auto;
};

// Reads the settings as the saver starts: the first-run defaults are written
// first when Init is not "Initialized"; then every key is read and converted
// in a fixed order, so the first key that does not convert is the one
// reported (SettingConversionError names it and its text).
Settings LoadSettings(SettingsStore& store);

}  // namespace pellex
