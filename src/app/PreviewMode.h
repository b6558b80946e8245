#pragma once
#include "dialog/DialogEntry.h"
#include "settings/Settings.h"

namespace pellex {

// Runs the full-screen saver over every monitor with `settings` until a key
// or a decisive mouse move ends it, then returns: the settings dialog's
// preview, in the dialog's process, on a display connection of its own to
// the display the dialog is on (`platform`), through the saver's host.
// Reads and writes no settings file; the dialog's signals stay its own.
void RunPreview(const Settings& settings, PreviewPlatform platform);

}  // namespace pellex
