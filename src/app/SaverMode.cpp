#include "app/SaverMode.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include <QGuiApplication>
#include <QScreen>

#include "app/SaverInput.h"
#include "settings/IniFileStore.h"
#include "display/CursorCounter.h"
#include "display/x11/SaverWindow.h"
#include "settings/Conversions.h"
#include "settings/Settings.h"

namespace pellex {

namespace {

// With PELLEXSAVER_STATS naming a file, one line "ticks frames seconds" is
// written there at the end, for benchmarks.
void WriteStats(const SaverWindow& window)
{
    const char* path = std::getenv("PELLEXSAVER_STATS");
    if (path == nullptr || path[0] == '\0') return;
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld %lld %.3f\n", window.TicksRun(), window.FramesPresented(), window.SecondsRunning());
        std::fclose(f);
    }
}

}  // namespace

int RunSaver()
{
    ShowCursor(false);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        ShowCursor(true);
        std::fprintf(stderr, "pellexsaver: no screen to show the saver on\n");
        return 1;
    }

    std::unique_ptr<SaverWindow> window;
    try {
        IniFileStore backend(IniFileStore::DefaultPath());
        SettingsStore store(backend);
        window = std::make_unique<SaverWindow>(screen, LoadSettings(store));
    } catch (const SettingConversionError& e) {
        ShowCursor(true);
        std::fprintf(stderr, "%s\n", e.what());  // the same words as the simulator's
        return 1;
    } catch (const std::exception& e) {
        ShowCursor(true);
        std::fprintf(stderr, "pellexsaver: %s\n", e.what());
        return 1;
    }

    // The saver ends from inside an input event: no tick runs after it, the
    // pointer comes back, and nothing is written to the settings.
    bool ending = false;
    const auto end = [&] {
        if (ending) return;
        ending = true;
        window->Stop();
        ShowCursor(true);
        WriteStats(*window);
        QCoreApplication::exit(0);
    };
    MouseRecord mouse;
    window->onKeyDown = end;
    window->onMouseMove = [&](float x, float y) {
        if (!ending && MouseMoveEndsSaver(mouse, x, y)) end();
    };

    window->PlaceTopmost();
    return QGuiApplication::exec();
}

}  // namespace pellex
