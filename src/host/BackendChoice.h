#pragma once
#include <string>

namespace pellex {

// What decides where the saver shows: the environment, read once.
struct BackendEnvironment {
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string display;         // DISPLAY
    std::string forced;          // PELLEXSAVER_BACKEND
    bool defaultSocket = false;  // $XDG_RUNTIME_DIR/wayland-0 exists
};

BackendEnvironment ReadBackendEnvironment();

enum class Backend {
    X11,
    Wayland,              // forced: without a compositor that shows the saver, end with status 1
    WaylandElseX11,       // named by WAYLAND_DISPLAY: else X11, saying why on stderr
    WaylandIfListening,   // only the default socket: else X11, saying why only if a compositor answered
};

struct BackendChoice {
    Backend backend = Backend::X11;
    std::string error;  // PELLEXSAVER_BACKEND names no backend: end with status 1
};

// Wayland when the session names a compositor, or, with neither a Wayland
// nor an X display named, when one listens on the default socket (an X11
// session with a stray socket stays on X11); X11 otherwise.
// PELLEXSAVER_BACKEND=x11 or =wayland forces one. Connecting is the
// caller's next step.
BackendChoice ChooseBackend(const BackendEnvironment& environment);

}  // namespace pellex
