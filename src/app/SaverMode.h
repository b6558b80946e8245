#pragma once
#include "settings/Settings.h"

namespace pellex {

// Runs the full-screen saver on X11 over every monitor, with Qt, until a key
// or a decisive mouse move ends it, then ends the process at once with
// status 0 (1 when a screen could not be shown). Builds the Qt application
// itself. Returns only when the saver could not start: 1, with the message
// on standard error and no window shown (no display, no screen).
int RunSaver(char* programName, const Settings& settings);

}  // namespace pellex
