/*
 * Runs the two grabs as separate state machines. Ask sends a request for each grab that is neither
 * held nor pending; Poll reads the answers and, after a refusal, calls Ask again once the retry
 * time has come. Both share the window and the retry time. Nothing moves on by itself, so Poll has
 * to be called repeatedly.
 */
#include "display/x11/InputGrab.h"

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace pellex {

namespace {

constexpr std::chrono::milliseconds kRetry{50};

// The grab's status once its answer is there; nothing was read otherwise.
bool PollStatus(xcb_connection_t* c, unsigned request, std::uint8_t& status)
{
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(c, request, &reply, &error) == 0) return false;
    // The grab replies share their layout: response type, status, ...
    status = reply != nullptr ? static_cast<xcb_grab_keyboard_reply_t*>(reply)->status
                             : std::uint8_t{XCB_GRAB_STATUS_INVALID_TIME};
    std::free(reply);
    std::free(error);
    return true;
}

}  // namespace

InputGrab::InputGrab(xcb_connection_t* connection, std::uint32_t cursor) : connection_(connection), cursor_(cursor) {}

InputGrab::~InputGrab() { Forget(); }

void InputGrab::Forget()
{
    // A reply nobody collects would stay stored in the connection, so a pending one is given up.
    // For a grab already held only the record is cleared; no ungrab is sent.
    if (keyboard_ == State::Asked) xcb_discard_reply(connection_, keyboardRequest_);
    if (pointer_ == State::Asked) xcb_discard_reply(connection_, pointerRequest_);
    keyboard_ = pointer_ = State::None;
}

void InputGrab::Take(std::uint32_t window)
{
    Forget();
    window_ = window;
    if (window_ != 0) Ask();
}

void InputGrab::Ask()
{
    if (keyboard_ != State::Held && keyboard_ != State::Asked) {
        // The 0 is owner_events: key events are all reported to window_, not to another window of
        // this client.
        keyboardRequest_ = xcb_grab_keyboard(connection_, 0, window_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC).sequence;
        keyboard_ = State::Asked;
    }
    if (pointer_ != State::Held && pointer_ != State::Asked) {
        const std::uint16_t events =
            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
        pointerRequest_ = xcb_grab_pointer(connection_, 0, window_, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                           XCB_NONE, cursor_, XCB_CURRENT_TIME).sequence;
        pointer_ = State::Asked;
    }
    // Nobody waits for these replies, so nothing else here would push the requests out to the
    // server.
    xcb_flush(connection_);
}

void InputGrab::Poll()
{
    if (window_ == 0) return;
    const auto settle = [this](State& state, unsigned request) {
        std::uint8_t status = 0;
        if (state != State::Asked || !PollStatus(connection_, request, status)) return;
        state = status == XCB_GRAB_STATUS_SUCCESS ? State::Held : State::Refused;
        // The later refusal sets the time for both: keyboard refused at 0 ms and pointer at 20 ms
        // means both are asked for again from 70 ms on.
        if (state == State::Refused) retryAt_ = Clock::now() + kRetry;
    };
    settle(keyboard_, keyboardRequest_);
    settle(pointer_, pointerRequest_);
    const bool refused = keyboard_ == State::Refused || pointer_ == State::Refused;
    if (refused && Clock::now() >= retryAt_) Ask();
}

}  // namespace pellex
