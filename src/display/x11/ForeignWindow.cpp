/*
 * Opens a private connection, settles which window to watch, and then turns the server's event
 * queue into one summary per call. The constructor either ends with events selected and the size
 * known, or closes the connection and throws. After that the stored size changes only in
 * TakeEvents, so the width and height read between two calls agree with the last summary.
 */
#include "display/x11/ForeignWindow.h"

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

#include "display/x11/DisplayCheck.h"

namespace pellex {

std::string WindowIdText(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

ForeignWindow::ForeignWindow(std::uint32_t window, const std::string& source)
{
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        // A constructor that throws runs no destructor, so each failing path disconnects by hand.
        xcb_disconnect(connection_);
        throw Error(CannotOpenDisplayText());
    }
    window_ = window;
    if (window_ == 0) {
        // Steps along the roots to the screen that the display name picked: ":0.1" gives
        // screenNumber 1, so one step.
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
        if (screens.rem == 0) {
            xcb_disconnect(connection_);
            throw Error("the display has no screen " + std::to_string(screenNumber));
        }
        window_ = screens.data->root;
    }

    // Asked for before the size is read, so that no resize falls between.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
    // The checked request waits for the server's verdict, so a bad id shows here and not as a
    // later error event. Each of the next two requests is sent only if the one before succeeded,
    // so non-null attributes mean that all three did.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_change_window_attributes_checked(connection_, window_, XCB_CW_EVENT_MASK, &mask));
    xcb_get_geometry_reply_t* geometry =
        error ? nullptr : xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        geometry ? xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window_), nullptr)
                 : nullptr;
    const bool inputOnly = attributes != nullptr && attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    if (geometry != nullptr) {
        width_ = geometry->width;
        height_ = geometry->height;
    }
    const bool found = attributes != nullptr;
    std::free(error);
    std::free(geometry);
    std::free(attributes);
    if (!found || inputOnly) {
        xcb_disconnect(connection_);
        const std::string what = source.empty() ? WindowIdText(window_) : source;
        throw Error(found ? "cannot draw in window " + WindowIdText(window_) + " (" + what + "): it is input-only"
                          : "no window " + WindowIdText(window_) + " (" + what + ") on this display");
    }
}

ForeignWindow::~ForeignWindow() { xcb_disconnect(connection_); }

int ForeignWindow::Fd() const { return xcb_get_file_descriptor(connection_); }

void ForeignWindow::TakeEvents(Events& events)
{
    events = Events{};
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by another client; without it they are handled like the
        // server's own.
        switch (event->response_type & 0x7F) {
        case 0: {  // an error; the ones naming our window mean it is gone
            const auto* e = reinterpret_cast<xcb_generic_error_t*>(event);
            if ((e->error_code == XCB_WINDOW || e->error_code == XCB_DRAWABLE) && e->resource_id == window_) {
                events.gone = true;
            }
            break;
        }
        case XCB_EXPOSE: {
            const auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
            // Given as edges, not as a size: x 10 and width 5 make a right edge of 15.
            if (e->window == window_) events.exposed.push_back({e->x, e->y, e->x + e->width, e->y + e->height});
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            // Configure events also come for moves and restacking, so only a size that differs
            // from the stored one counts. Several resizes in one batch leave the last size and a
            // single flag.
            if (e->window == window_ && (e->width != width_ || e->height != height_)) {
                width_ = e->width;
                height_ = e->height;
                events.resized = true;
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window_) events.gone = true;
            break;
        default:
            break;
        }
        std::free(event);
    }
    // Looked at after the queue is empty, because a null from xcb_poll_for_event means either no
    // event or a broken connection.
    events.lost = xcb_connection_has_error(connection_) != 0;
}

}  // namespace pellex
