/*
 * Tries the display once with a throwaway connection, and words the message for when that fails.
 */
#include "display/x11/DisplayCheck.h"

#include <cstdlib>

#include <xcb/xcb.h>

namespace pellex {

bool X11DisplayOpens()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(c) == 0;
    // xcb_connect gives back an object even when it fails, so a failed connection is freed here
    // too.
    xcb_disconnect(c);
    return opens;
}

std::string CannotOpenDisplayText()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') return "cannot open display (DISPLAY is not set)";
    return std::string("cannot open display ") + name;
}

}  // namespace pellex
