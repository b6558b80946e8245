/*
 * Builds the saver's parts in the order they depend on each other, then hands control to the host,
 * whose result becomes the exit status.
 */
#include "app/X11SaverMode.h"

#include <csignal>
#include <exception>
#include <optional>
#include <string>

#include "display/x11/OwnWindowsDisplay.h"
#include "engine/Mt19937Random.h"
#include "host/SaverHost.h"
#include "host/SaverSettings.h"
#include "system/SignalFd.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

int RunX11Saver()
{
    try {
        // Comes first, so that signals are already watched while settings load and the display
        // opens.
        SignalFd signalFd{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
        const std::optional<Settings> settings = LoadSaverSettings();
        if (!settings) return 1;
        OwnWindowsDisplay display;
        SaverHost host(display, *settings, signalFd, Mt19937Random::ClockSeed());
        return host.Run();
    } catch (const std::exception& e) {
        WriteStderrWithoutWaiting(std::string("pellexsaver: ") + e.what() + "\n");
        return 1;
    }
}

}  // namespace pellex
