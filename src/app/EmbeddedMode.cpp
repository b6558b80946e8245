#include "app/EmbeddedMode.h"

#include <csignal>
#include <exception>
#include <optional>
#include <string>

#include "display/x11/ForeignWindowDisplay.h"
#include "engine/Mt19937Random.h"
#include "host/SaverHost.h"
#include "host/SaverSettings.h"
#include "system/SignalFd.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

int RunEmbedded(std::uint32_t window, const std::string& windowSource, const SettingOverrides& overrides)
{
    try {
        // Watched from the start, so that a daemon that stops us while we
        // connect or read the settings still sees a clean end.
        SignalFd signalFd{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
        const std::optional<Settings> settings = LoadSaverSettings(overrides);
        if (!settings) return 1;
        ForeignWindowDisplay display(window, windowSource);
        SaverHost host(display, *settings, &signalFd, Mt19937Random::ClockSeed());
        return host.Run();
    } catch (const std::exception& e) {
        WriteStderrWithoutWaiting(std::string("pellexsaver: ") + e.what() + "\n");
        return 1;
    }
}

}  // namespace pellex
