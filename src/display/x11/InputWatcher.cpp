/*
 * Runs a thread that sleeps on its own X connection and on an eventfd, drains the raw input
 * events, and calls each handler at most once per wake-up. Start checks the display, the screen
 * and the extension before the thread exists. From then on the thread alone uses the connection,
 * until the destructor has signalled the eventfd and joined it. A handler must therefore not
 * destroy the watcher, since the thread would be joining itself.
 */
#include "display/x11/InputWatcher.h"

#include <cstdint>
#include <cstdlib>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace pellex {

namespace {

// Raw events reach a client that selected them on the root window whoever
// grabs the devices only from XInput 2.1 on.
bool HasRawEventsDuringGrabs(xcb_connection_t* c)
{
    // The query also tells the server which version this client speaks, so it has to come before
    // the event selection. A server with 2.0 fails the test below, 2.1 and 2.2 pass.
    xcb_input_xi_query_version_reply_t* v =
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
    const bool ok = v != nullptr && (v->major_version > 2 || (v->major_version == 2 && v->minor_version >= 1));
    std::free(v);
    return ok;
}

bool SelectRawInput(xcb_connection_t* c, xcb_window_t root)
{
    // The request expects the header with its mask words right behind it, hence one struct for
    // both. The 1 is the mask's length in 4-byte units.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &selection.head));
    std::free(error);
    return error == nullptr;
}

}  // namespace

std::unique_ptr<InputWatcher> InputWatcher::Start(Handlers handlers)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    // This answer belongs to the connection's cache, so it is not freed.
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
    // The order counts: the chain stops at the first failure, so no XInput request goes to a
    // server without the extension, and no root is read past the last screen.
    if (screens.rem == 0 || xinput == nullptr || !xinput->present || !HasRawEventsDuringGrabs(c) ||
        !SelectRawInput(c, screens.data->root)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<InputWatcher>(
        new InputWatcher(c, screens.data->root, xinput->major_opcode, std::move(handlers)));
}

// The thread is the last member to be set up, because Run reads the others as soon as it starts.
InputWatcher::InputWatcher(xcb_connection_t* connection, std::uint32_t root, std::uint8_t xinputOpcode,
                           Handlers handlers)
    : connection_(connection),
      root_(root),
      xinputOpcode_(xinputOpcode),
      handlers_(std::move(handlers)),
      wakeFd_(::eventfd(0, EFD_CLOEXEC)),
      thread_([this] { Run(); })
{
}

InputWatcher::~InputWatcher()
{
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);  // an eventfd far from its limit takes it
    // Joined before anything is closed, since the thread uses both the eventfd and the connection
    // until it returns.
    thread_.join();
    ::close(wakeFd_);
    xcb_disconnect(connection_);
}

void InputWatcher::Run()
{
    pollfd fds[] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) continue;  // EINTR
        // Looked at before the events, so that input still waiting starts no handler once the end
        // has been asked for.
        if (fds[1].revents != 0) return;
        bool moved = false;
        bool keyed = false;
        // Drained to the end, since events left in xcb's own queue no longer make the descriptor
        // readable and poll would not wake for them.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
                const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
                if (ge->extension == xinputOpcode_) {
                    keyed = keyed || ge->event_type == XCB_INPUT_RAW_KEY_PRESS;
                    moved = moved || ge->event_type == XCB_INPUT_RAW_MOTION;
                }
            }
            std::free(event);
        }
        // The display is gone: the GUI thread's connection ends the program.
        if (xcb_connection_has_error(connection_)) return;
        if (keyed && handlers_.keyPressed) handlers_.keyPressed();
        if (moved && handlers_.pointerMoved) {
            // Raw motion carries device values, not a place on the screen, so the server is asked
            // where the pointer is. Ten moves in one batch cost one query and give one call.
            xcb_query_pointer_reply_t* p =
                xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
            if (p != nullptr && p->same_screen) handlers_.pointerMoved(p->root_x, p->root_y);
            std::free(p);
        }
    }
}

}  // namespace pellex
