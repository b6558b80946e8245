#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/BackendChoice.h"
#include "app/CommandLine.h"
#include "app/EmbeddedMode.h"
#include "app/SettingsLauncher.h"
#include "app/WaylandSaverMode.h"
#include "app/X11SaverMode.h"
#include "display/x11/DisplayCheck.h"
#include "system/SingleInstanceLock.h"

namespace {

// Qt's X11 platform aborts the process when it cannot connect: before the
// dialog, say why and end instead. Only when Qt will take the X11 platform.
bool DisplayMissing()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11 = platform == nullptr || platform[0] == '\0' || std::string_view(platform).starts_with("xcb");
    if (!x11 || pellex::X11DisplayOpens()) return false;
    std::fprintf(stderr, "pellexsaver: %s\n", pellex::CannotOpenDisplayText().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const pellex::Invocation invocation = pellex::ParseCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    switch (invocation.mode) {
    case pellex::Mode::Help:
        std::fputs(pellex::HelpText().c_str(), stdout);
        return 0;
    case pellex::Mode::Version:
        std::printf("pellexsaver %s\n", PELLEX_VERSION);
        return 0;
    case pellex::Mode::Error:
        std::fputs(invocation.message.c_str(), stderr);
        return invocation.status;
    case pellex::Mode::Embedded:
        // A daemon runs one copy per monitor: no single-instance lock here.
        return pellex::RunEmbedded(invocation.window, invocation.windowSource);
    default:
        break;
    }

    // Hosts pass words of their own (such as "/p 1234"): those end at once,
    // silently, whether or not another copy runs.
    const pellex::Mode mode = invocation.mode;
    if (mode == pellex::Mode::Nothing) return 0;

    // Before anything else of the saver and the dialog: one running copy per user.
    const pellex::SingleInstanceLock lock;
    if (lock.Result() == pellex::SingleInstanceLock::State::HeldByAnother) {
        std::fprintf(stderr, "pellexsaver: another copy is running\n");
        return 0;
    }
    if (lock.Result() == pellex::SingleInstanceLock::State::Unavailable) {
        std::fprintf(stderr, "pellexsaver: running without the single-instance lock: %s\n", lock.Problem().c_str());
    }

    if (mode == pellex::Mode::Settings) {
        // Without a session bus address, Qt's D-Bus library would autolaunch
        // a bus daemon of its own, which outlives the program and serves nobody.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (bus == nullptr || bus[0] == '\0') ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        // The dialog's library brings Qt, its Widgets module and its own application.
        return DisplayMissing() ? 1 : pellex::RunSettings(argv[0]);
    }

    // The saver: on a Wayland compositor that can show it, else on X11.
    pellex::BackendChoice backend = pellex::ChooseSaverBackend();
    if (!backend.error.empty()) {
        std::fprintf(stderr, "pellexsaver: %s\n", backend.error.c_str());
        return 1;
    }
    if (backend.wayland) return pellex::RunWaylandSaver(*backend.wayland);
    if (!backend.note.empty()) std::fprintf(stderr, "pellexsaver: %s\n", backend.note.c_str());
    return pellex::RunX11Saver();
}
