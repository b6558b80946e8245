#pragma once
#include <cstdint>
#include <string>

#include "core/Modes.h"
#include "settings/SettingsStore.h"

namespace pellex {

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
