#pragma once
#include <functional>
#include <memory>
#include <thread>

struct xcb_connection_t;

namespace pellex {

// Watches every key press and pointer move of the X display from a thread
// and a connection of its own, so that input is seen at once, also while the
// GUI thread is busy with a long tick. It reads the server's raw input
// events, which reach it whoever holds the grabs.
class InputWatcher {
public:
    struct Handlers {
        std::function<void()> keyPressed;
        // The pointer's place in device pixels of the X screen, after one or
        // more moves.
        std::function<void(int x, int y)> pointerMoved;
    };

    // Null when the display cannot be opened again or has no XInput 2.1 (raw
    // events during grabs). The handlers run on the watcher's thread.
    static std::unique_ptr<InputWatcher> Start(Handlers handlers);

    // Stops the thread: no handler runs after this returns.
    ~InputWatcher();
    InputWatcher(const InputWatcher&) = delete;
    InputWatcher& operator=(const InputWatcher&) = delete;

private:
    InputWatcher(xcb_connection_t* connection, std::uint32_t root, std::uint8_t xinputOpcode, Handlers handlers);
    void Run();

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint8_t xinputOpcode_;
    Handlers handlers_;
    int wakeFd_;  // an eventfd that tells the thread to end
    std::thread thread_;
};

}  // namespace pellex
