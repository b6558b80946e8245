#include "dialog/ShowSettingsDialog.h"

namespace pellex {

// The dialog is not built yet.
void ShowSettingsDialog() {}

}  // namespace pellex
