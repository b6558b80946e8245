#pragma once
#include <optional>

#include "settings/SettingOverrides.h"
#include "settings/Settings.h"

namespace pellex {

// The saver's settings from the user's store, held within the tick budget.
// Nothing, after one line on standard error (a bad entry's own words, as
// the simulator gives them), when the store cannot be read. Read before any
// display is chosen or connected; never written. `overrides` (the command
// line's setting options) take the place of stored texts for this run.
std::optional<Settings> LoadSaverSettings(const SettingOverrides& overrides = {});

}  // namespace pellex
