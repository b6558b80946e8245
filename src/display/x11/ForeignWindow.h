#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/PixelRect.h"

struct xcb_connection_t;

namespace pellex {

// A window id as xwininfo and the daemons write it: "0x1e00003".
std::string WindowIdText(std::uint32_t id);

// A window that another client owns (a screen-saver daemon's, or the root
// window), seen through a connection of our own: its size, and the events
// that matter to whoever draws in it. Nothing about the window is changed;
// only structure and exposure events are asked for, which any number of
// clients may do, so input stays with its owner.
class ForeignWindow {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Connects to $DISPLAY and watches `window`; 0 is the root window of the
    // default screen. `source` says where the id came from, for messages.
    // Throws Error when the display does not open or no such window exists.
    ForeignWindow(std::uint32_t window, const std::string& source);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    xcb_connection_t* Connection() const { return connection_; }
    int Fd() const;
    std::uint32_t Id() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    struct Events {
        bool resized = false;   // Width() and Height() are new
        bool gone = false;      // the window was destroyed
        bool lost = false;      // the connection to the server broke
        std::vector<PixelRect> exposed;
    };
    // Every event that has arrived, without waiting; `events` is replaced.
    void TakeEvents(Events& events);

private:
    xcb_connection_t* connection_;
    std::uint32_t window_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace pellex
