#pragma once

namespace pellex {

// Runs the full-screen saver in windows of its own on the X display named by
// $DISPLAY, over every monitor, until input, a signal or the display ends
// it. The exit status: 0 when input or a signal ends it; 1, after one line
// on standard error, when the settings cannot be read or the display cannot
// show the saver.
int RunX11Saver();

}  // namespace pellex
