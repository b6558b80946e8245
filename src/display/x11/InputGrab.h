#pragma once
#include <chrono>
#include <cstdint>

struct xcb_connection_t;

namespace pellex {

// The keyboard and the pointer, taken for one window without waiting for
// the server: the requests go out, their answers are looked at on later
// calls, and a grab another client holds for a moment (an open menu, a
// drag) is asked for again every 50 ms until it is had.
class InputGrab {
public:
    InputGrab(xcb_connection_t* connection, std::uint32_t cursor);
    ~InputGrab();
    InputGrab(const InputGrab&) = delete;
    InputGrab& operator=(const InputGrab&) = delete;

    // Asks for both grabs for `window` (mapped); 0: for none. The grabs of a
    // window that is destroyed end with it.
    void Take(std::uint32_t window);
    // Reads the answers that have arrived and asks again where one was
    // refused and the retry is due. Never waits.
    void Poll();
    bool Held() const { return keyboard_ == State::Held && pointer_ == State::Held; }

private:
    enum class State { None, Asked, Refused, Held };
    void Ask();
    void Forget();

    using Clock = std::chrono::steady_clock;
    xcb_connection_t* connection_;
    std::uint32_t cursor_;
    std::uint32_t window_ = 0;
    State keyboard_ = State::None;
    State pointer_ = State::None;
    unsigned keyboardRequest_ = 0;
    unsigned pointerRequest_ = 0;
    Clock::time_point retryAt_{};
};

}  // namespace pellex
