#include "app/WaylandSaverMode.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "host/MouseRule.h"
#include "host/RunStatistics.h"
#include "display/wayland/WaylandSaver.h"
#include "settings/TickBound.h"
#include "settings/Conversions.h"
#include "settings/IniFileStore.h"
#include "settings/Settings.h"

namespace pellex {

int RunWaylandSaver(WaylandSaver& saver)
{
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
        WriteRunStatistics({{saver.TicksRun(), saver.FramesPresented()}}, saver.SecondsRunning());
    };
    MouseRecord mouse;
    saver.onKeyDown = end;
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
