#pragma once
#include "settings/Settings.h"

namespace pellex {

// Runs the full-screen saver over every monitor with `settings` until a key
// or a decisive mouse move ends it, then returns: the settings dialog's
// preview, in the dialog's process, on a display connection of its own.
// Reads and writes no settings file.
void RunPreview(const Settings& settings);

}  // namespace pellex
