#pragma once
#include <string>

namespace pellex {

// Whether the X display named by $DISPLAY accepts a connection. Checked before
// a Qt application is built, since Qt's X11 platform aborts the process when
// it cannot connect.
bool X11DisplayOpens();

// The line for a display that does not open, without the program's name:
// "cannot open display :9", or saying that DISPLAY is not set.
std::string CannotOpenDisplayText();

}  // namespace pellex
