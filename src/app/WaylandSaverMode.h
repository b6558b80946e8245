#pragma once
#include "settings/SettingOverrides.h"

namespace pellex {

class WaylandSaver;

// Runs the saver on every output of a Wayland compositor until a key or a
// decisive pointer move ends it. Needs no Qt. Returns the exit status: 0
// after a normal end, 1 when the settings could not be read (nothing was
// shown) or the connection to the compositor was lost (a line on stderr).
int RunWaylandSaver(WaylandSaver& saver, const SettingOverrides& overrides);

}  // namespace pellex
