#include "app/BackendChoice.h"
#include "system/QuotedText.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace pellex {

namespace {

std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Without WAYLAND_DISPLAY a compositor may still listen on the default
// socket; it is only looked for where no X display is named either, so that
// an X11 session with a stray socket stays on X11.
bool DefaultWaylandSocket()
{
    const std::string_view runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty() || !Env("DISPLAY").empty()) return false;
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ignored);
}

}  // namespace

BackendChoice ChooseSaverBackend()
{
    BackendChoice choice;
    const std::string_view forced = Env("PELLEXSAVER_BACKEND");
    if (forced == "x11") return choice;
    if (!forced.empty() && forced != "wayland") {
        choice.error = "PELLEXSAVER_BACKEND is " + QuotedForMessage(forced) + "; it must be x11 or wayland";
        return choice;
    }
    const bool named = !Env("WAYLAND_DISPLAY").empty();
    if (forced.empty() && !named && !DefaultWaylandSocket()) return choice;

    WaylandSaver::Connection connection = WaylandSaver::Connect();
    if (connection.saver) {
        choice.wayland = std::move(connection.saver);
    } else if (!forced.empty()) {
        choice.error = connection.problem;
    } else if (named || connection.compositorAnswered) {
        choice.note = connection.problem + "; using X11 instead";
    }
    return choice;
}

}  // namespace pellex
