#pragma once
#include "dialog/SettingsDialog.h"

namespace pellex {

// Shows the settings dialog modally and returns when it has closed. Needs a
// QApplication. Its Preview runs the saver through `runPreview`.
void ShowSettingsDialog(SettingsDialog::PreviewRunner runPreview = {});

}  // namespace pellex
