#pragma once

namespace pellex {

// Runs the full-screen saver until a key or a decisive mouse move ends it.
// Needs a QGuiApplication. Returns the exit status: 0 after a normal end, 1
// when the settings could not be read (the message is on standard error and
// no window was shown).
int RunSaver();

}  // namespace pellex
