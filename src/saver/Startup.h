#pragma once
#include <cstdint>
#include <string_view>

#include "saver/SaverContext.h"
#include "settings/SettingsStore.h"

namespace pellex {

// RuleNo of a Rule text: exact, case-sensitive; any other text is 1.
std::int16_t RuleNumberOf(std::string_view rule);

// The saver's start-up on a zero state. The random source comes seeded (the
// saver seeds it from the clock, the simulator from its --seed). Writes the
// first-run defaults when Init is not "Initialized"; a setting that does not
// convert throws SettingConversionError before any state is filled from it.
// Starting the timers is left to the caller.
void RunStartup(SaverContext& c, SettingsStore& settings, int screenWidth, int screenHeight);

}  // namespace pellex
