#pragma once

struct xcb_connection_t;

namespace pellex {

// Turns off the X server's own screen saver if it is on, and restarts its idle
// timer. Idle tools such as xss-lock start this saver just when the server
// blanks the screen or maps its own saver window above every other, which
// would hide the animation.
void ResetX11ScreenSaver(xcb_connection_t* connection);

}  // namespace pellex
