#include "app/SaverMode.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include "app/QuietMessages.h"
#include "app/SaverSession.h"
#include "display/CursorCounter.h"
#include "settings/Conversions.h"
#include "settings/IniFileStore.h"
#include "settings/Settings.h"
#include "settings/TickBound.h"
#include "system/SignalFd.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

namespace {

// With PELLEXSAVER_STATS naming a file, one line "ticks frames seconds" per
// animation is written there at the end, for benchmarks.
void WriteStats(const SaverSession& session)
{
    const char* path = std::getenv("PELLEXSAVER_STATS");
    if (path == nullptr || path[0] == '\0') return;
    if (std::FILE* f = std::fopen(path, "w")) {
        for (const auto& a : session.Stats()) {
            std::fprintf(f, "%lld %lld %.3f\n", a.ticks, a.frames, session.SecondsRunning());
        }
        std::fclose(f);
    }
}

int Refuse(const std::string& line)
{
    ShowCursor(true);
    WriteStderrWithoutWaiting(line + "\n");
    return 1;
}

}  // namespace

int RunSaver()
{
    // Blocked since the program's start: a stop sent meanwhile is read as
    // soon as the event loop runs. SIGTERM, SIGINT and SIGHUP end the saver
    // with status 0; SIGUSR1 means nothing to the full-screen saver.
    SignalFd stopSignals{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
    QSocketNotifier signalNotifier(stopSignals.Fd(), QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&stopSignals] {
        for (int signal = stopSignals.Take(); signal != 0; signal = stopSignals.Take()) {
            if (signal != SIGUSR1) QGuiApplication::exit(0);
        }
    });
    InstallQuietMessageHandler();
    ShowCursor(false);
    if (QGuiApplication::primaryScreen() == nullptr) return Refuse("pellexsaver: no screen to show the saver on");

    Settings settings;
    try {
        IniFileStore backend(IniFileStore::DefaultPath());
        SettingsStore store(backend);
        settings = WithinTickBudget(LoadSettings(store));
    } catch (const SettingConversionError& e) {
        return Refuse(e.what());  // the same words as the simulator's
    } catch (const std::exception& e) {
        return Refuse(std::string("pellexsaver: ") + e.what());
    }

    // The saver ends from inside the event loop: no tick runs after it, the
    // pointer comes back, and nothing is written to the settings. Then the
    // process ends at once: the X server takes the windows and the grabs
    // with the connection, and tearing Qt down can take seconds.
    SaverSession session(settings);
    session.Start();
    const int status = QGuiApplication::exec();
    ShowCursor(true);
    WriteStats(session);
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace pellex
