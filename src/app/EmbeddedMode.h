#pragma once
#include <cstdint>
#include <string>

#include "settings/SettingOverrides.h"

namespace pellex {

// Runs the animation inside a window that another client owns (0: the root
// window of the default screen), with no Qt application: the saver's host
// on the foreign-window display. Nothing of the
// standalone saver's own: no window, no grab, no lock, input is ignored.
// SIGTERM, SIGINT and SIGHUP end it with status 0; SIGUSR1 starts the
// animation afresh. Returns 1, after one line on standard error, when the
// display, the window or the settings fail, or the window or the connection
// goes away.
int RunEmbedded(std::uint32_t window, const std::string& windowSource, const SettingOverrides& overrides);

}  // namespace pellex
