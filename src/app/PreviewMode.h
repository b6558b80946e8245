#pragma once
#include "settings/Settings.h"

namespace pellex {

// Runs the full-screen saver over every monitor with `settings` until a key
// or a decisive mouse move ends it, then returns with the application still
// running: the settings dialog's preview. Reads and writes no settings file.
// Needs a QGuiApplication: on the X11 platform the saver's Qt windows, on
// the Wayland platform the saver's host on a connection of its own.
void RunPreview(const Settings& settings);

}  // namespace pellex
