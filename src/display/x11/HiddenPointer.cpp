#include "display/x11/HiddenPointer.h"

#include <xcb/xcb.h>

namespace pellex {

HiddenPointer::HiddenPointer(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), cursor_(xcb_generate_id(connection))
{
    // A 1x1 bitmap cleared to 0 serves as image and mask: a new pixmap's
    // contents are undefined, and a mask bit of 1 would show a pixel.
    const xcb_pixmap_t bitmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, 1, bitmap, root, 1, 1);
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    const std::uint32_t zero = 0;
    xcb_create_gc(connection_, gc, bitmap, XCB_GC_FOREGROUND, &zero);
    const xcb_rectangle_t all{0, 0, 1, 1};
    xcb_poly_fill_rectangle(connection_, bitmap, gc, 1, &all);
    xcb_create_cursor(connection_, cursor_, bitmap, bitmap, 0, 0, 0, 0, 0, 0, 0, 0);
    xcb_free_gc(connection_, gc);
    xcb_free_pixmap(connection_, bitmap);
}

HiddenPointer::~HiddenPointer() { xcb_free_cursor(connection_, cursor_); }

}  // namespace pellex
