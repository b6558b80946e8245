/*
 * Queues one unchecked reset request, which leaves with the connection's next flush.
 */
#include "display/x11/X11ScreenSaver.h"

#include <xcb/xcb.h>

namespace pellex {

void ResetX11ScreenSaver(xcb_connection_t* connection)
{
    xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
}

}  // namespace pellex
