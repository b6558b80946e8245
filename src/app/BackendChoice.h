#pragma once
#include <memory>
#include <string>

#include "display/wayland/WaylandDisplay.h"
#include "host/BackendChoice.h"

namespace pellex {

// The connect step after the choice: a Wayland display when the choice
// wants one and the compositor can show the saver.
struct SaverBackend {
    std::unique_ptr<WaylandDisplay> wayland;  // connected; null: X11
    std::string note;   // why a Wayland session's compositor was passed over, for stderr
    std::string error;  // the forced backend cannot be had: end with status 1
};

SaverBackend ConnectSaverBackend(const BackendChoice& choice);

}  // namespace pellex
