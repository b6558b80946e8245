#pragma once
#include "settings/SettingOverrides.h"

namespace pellex {

// Runs the full-screen saver over every monitor until a key or a decisive
// mouse move ends it, then ends the process at once with status 0 (1 when
// a screen could not be shown). Needs a QGuiApplication. Returns only when
// the saver could not start: 1, with the message on standard error and no
// window shown (unreadable settings, no screen).
int RunSaver(const SettingOverrides& overrides);

}  // namespace pellex
