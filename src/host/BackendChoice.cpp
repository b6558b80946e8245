/*
 * Chooses between Wayland and X11 from environment variables, read first into a plain structure
 * that the choice then works on alone.
 */
#include "host/BackendChoice.h"

#include <cstdlib>
#include <filesystem>

#include "system/QuotedText.h"

namespace pellex {

namespace {

std::string Env(const char* name)
{
    // An unset variable and an empty one look the same to the caller.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

BackendEnvironment ReadBackendEnvironment()
{
    BackendEnvironment environment{Env("WAYLAND_DISPLAY"), Env("DISPLAY"), Env("PELLEXSAVER_BACKEND"), false};
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    // With an error code, exists does not throw; a failed lookup counts as no socket.
    std::error_code ignored;
    environment.defaultSocket =
        !runtime.empty() && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ignored);
    return environment;
}

BackendChoice ChooseBackend(const BackendEnvironment& environment)
{
    if (environment.forced == "x11") return {Backend::X11, {}};
    if (environment.forced == "wayland") return {Backend::Wayland, {}};
    if (!environment.forced.empty()) {
        return {Backend::X11, "PELLEXSAVER_BACKEND is " + QuotedForMessage(environment.forced) + "; it must be x11 or wayland"};
    }
    // WAYLAND_DISPLAY wins over DISPLAY, while the default socket counts only when both are empty.
    if (!environment.waylandDisplay.empty()) return {Backend::WaylandElseX11, {}};
    if (environment.display.empty() && environment.defaultSocket) return {Backend::WaylandIfListening, {}};
    return {Backend::X11, {}};
}

}  // namespace pellex
