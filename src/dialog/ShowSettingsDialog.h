#pragma once
#include "dialog/SettingsDialog.h"

namespace pellex {

// Shows the settings dialog modally and returns when it has closed: true,
// or false when the settings file could not be read (a message box said so
// and no dialog was shown), so that the program ends with status 1. Needs a
// QApplication. Its Preview runs the saver through `runPreview`.
bool ShowSettingsDialog(SettingsDialog::PreviewRunner runPreview = {});

}  // namespace pellex
