/*
 * Turns a backend choice into a connected Wayland display or a result that means X11; an error
 * already present, or X11 itself, returns before any connection is tried.
 */
#include "app/BackendChoice.h"

namespace pellex {

SaverBackend ConnectSaverBackend(const BackendChoice& choice)
{
    SaverBackend result;
    result.error = choice.error;
    if (!result.error.empty() || choice.backend == Backend::X11) return result;
    WaylandDisplay::Connection connection = WaylandDisplay::Connect();
    if (connection.display) {
        result.wayland = std::move(connection.display);
    } else if (choice.backend == Backend::Wayland) {
        result.error = connection.problem;
    } else if (choice.backend == Backend::WaylandElseX11 || connection.compositorAnswered) {
        // If neither condition holds, X11 is used without a note.
        result.note = connection.problem + "; using X11 instead";
    }
    return result;
}

}  // namespace pellex
