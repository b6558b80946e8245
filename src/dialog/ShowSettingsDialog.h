#pragma once

namespace pellex {

// Shows the settings dialog modally and returns when it has closed. Needs a
// QApplication.
void ShowSettingsDialog();

}  // namespace pellex
