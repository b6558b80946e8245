#include "app/WaylandSaverMode.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/SaverInput.h"
#include "app/RunStats.h"
#include "display/wayland/WaylandSaver.h"
#include "settings/TickBound.h"
#include "settings/Conversions.h"
#include "settings/IniFileStore.h"
#include "settings/Settings.h"
#include "system/SignalFd.h"

namespace pellex {

int RunWaylandSaver(WaylandSaver& saver)
{
    // Blocked since the program's start: a stop sent meanwhile is read now.
    SignalFd signals{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
    std::optional<Settings> settings;
    try {
        IniFileStore backend(IniFileStore::DefaultPath());
        SettingsStore store(backend);
        settings = WithinTickBudget(LoadSettings(store));
    } catch (const SettingConversionError& e) {
        std::fprintf(stderr, "%s\n", e.what());  // the same words as on X11 and in the simulator
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellexsaver: %s\n", e.what());
        return 1;
    }

    // The saver ends from inside an input handler; the loop runs no step
    // after it, and nothing is written to the settings.
    bool ending = false;
    const auto end = [&] {
        if (ending) return;
        ending = true;
        saver.Stop();
        WriteRunStats(saver.TicksRun(), saver.FramesPresented(), saver.SecondsRunning());
    };
    MouseRecord mouse;
    saver.onKeyDown = end;
    // SIGTERM, SIGINT and SIGHUP end the saver as input does; SIGUSR1 means
    // nothing to a saver that shows its own surfaces.
    saver.WatchReadable(signals.Fd(), [&] {
        for (int signal = signals.Take(); signal != 0; signal = signals.Take()) {
            if (signal != SIGUSR1) end();
        }
    });
    saver.onPointerMotion = [&](double x, double y) {
        if (!ending && MouseMoveEndsSaver(mouse, static_cast<float>(x), static_cast<float>(y))) end();
    };

    if (!saver.Run(*settings)) {
        std::fprintf(stderr, "pellexsaver: %s\n", saver.Problem().c_str());
        return 1;
    }
    return 0;
}

}  // namespace pellex
