#pragma once
#include <memory>
#include <string>

#include "display/wayland/WaylandSaver.h"

namespace pellex {

// Where `/s` shows the saver. Wayland when the session's compositor offers
// the layer shell; X11 (XWayland included) otherwise.
// PELLEXSAVER_BACKEND=x11 or =wayland forces one.
struct BackendChoice {
    std::unique_ptr<WaylandSaver> wayland;  // connected; null: X11
    std::string note;   // why a Wayland session's compositor was passed over, for stderr
    std::string error;  // the forced backend cannot be had: end with status 1
};

BackendChoice ChooseSaverBackend();

}  // namespace pellex
