#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/BackendChoice.h"
#include "app/CommandLine.h"
#include "app/EmbeddedMode.h"
#include "app/SettingsLauncher.h"
#include "app/XScreenSaverEntry.h"
#include "display/x11/DisplayCheck.h"
#include "display/x11/OwnWindowsDisplay.h"
#include "engine/Mt19937Random.h"
#include "host/SaverHost.h"
#include "host/SaverSettings.h"
#include "system/ControlSignals.h"
#include "system/SignalFd.h"
#include "system/SingleInstanceLock.h"
#include "system/StderrWithoutWaiting.h"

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

// `/s`: the settings first, then the display they are shown on.
int RunSaverMode(const pellex::SettingOverrides& overrides)
{
    try {
        // Watched from the start, so that a stop while we connect or read
        // the settings still ends the run cleanly.
        auto signalFd = std::make_unique<pellex::SignalFd>(std::initializer_list<int>{SIGTERM, SIGINT, SIGHUP, SIGUSR1});
        const std::optional<pellex::Settings> settings = pellex::LoadSaverSettings(overrides);
        if (!settings) return 1;
        pellex::SaverBackend backend =
            pellex::ConnectSaverBackend(pellex::ChooseBackend(pellex::ReadBackendEnvironment()));
        if (!backend.error.empty()) {
            pellex::WriteStderrWithoutWaiting("pellexsaver: " + backend.error + "\n");
            return 1;
        }
        if (backend.wayland) {
            pellex::SaverHost host(*backend.wayland, *settings, signalFd.get(), pellex::Mt19937Random::ClockSeed());
            return host.Run();
        }
        if (!backend.note.empty()) pellex::WriteStderrWithoutWaiting("pellexsaver: " + backend.note + "\n");
        pellex::OwnWindowsDisplay display;
        pellex::SaverHost host(display, *settings, signalFd.get(), pellex::Mt19937Random::ClockSeed());
        return host.Run();
    } catch (const std::exception& e) {
        pellex::WriteStderrWithoutWaiting(std::string("pellexsaver: ") + e.what() + "\n");
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Blocked already before the libraries started (BlockSignalsFirst.cpp);
    // again here for a build that drops that section.
    pellex::BlockControlSignals();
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
    case pellex::Mode::AddToXScreenSaver:
        return pellex::AddToXScreenSaver();
    case pellex::Mode::Embedded:
        // A daemon runs one copy per monitor: no single-instance lock here.
        return pellex::RunEmbedded(invocation.window, invocation.windowSource, invocation.overrides);
    default:
        break;
    }

    // Hosts pass words of their own (such as "/p 1234"): those end at once,
    // silently, whether or not another copy runs.
    const pellex::Mode mode = invocation.mode;
    if (mode == pellex::Mode::Nothing) return 0;

    // Before anything else of the saver and the dialog: one running saver
    // and one open dialog per user. The two roles do not exclude each other:
    // an open dialog must not keep an idle tool's saver from starting. A
    // second saver ends with status 0, since the saver asked for is showing.
    const bool dialog = mode == pellex::Mode::Settings;
    const pellex::SingleInstanceLock lock(dialog ? pellex::SingleInstanceLock::kSettingsRole
                                                 : pellex::SingleInstanceLock::kSaverRole);
    if (lock.Result() == pellex::SingleInstanceLock::State::HeldByAnother) {
        std::fprintf(stderr, dialog ? "pellexsaver: the settings dialog is open already\n"
                                    : "pellexsaver: another copy of the saver is running\n");
        return 0;
    }
    if (lock.Result() == pellex::SingleInstanceLock::State::Unavailable) {
        std::fprintf(stderr, "pellexsaver: running without the single-instance lock: %s\n", lock.Problem().c_str());
    }

    // Without a session bus address, Qt's D-Bus library would autolaunch a
    // bus daemon of its own, which outlives the program and serves nobody.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus == nullptr || bus[0] == '\0') {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }

    // The dialog's library brings Qt, its Widgets module and its own
    // application; the program itself links no Qt. The dialog reads no
    // signal descriptor: SIGTERM ends it as it ends any program.
    if (mode == pellex::Mode::Settings) {
        pellex::ReleaseControlSignals();
        return DisplayMissing() ? 1 : pellex::RunSettings(argv[0]);
    }

    if (mode == pellex::Mode::Saver) return RunSaverMode(invocation.overrides);
    return 0;
}
