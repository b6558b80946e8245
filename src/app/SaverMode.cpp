#include "app/SaverMode.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include "app/QuietMessages.h"
#include "app/SaverSession.h"
#include "display/CursorCounter.h"
#include "display/x11/DisplayCheck.h"
#include "host/RunStatistics.h"
#include "system/SignalFd.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

namespace {

void WriteStats(const SaverSession& session)
{
    std::vector<AnimationCounts> counts;
    for (const auto& a : session.Stats()) counts.push_back({a.ticks, a.frames});
    WriteRunStatistics(counts, session.SecondsRunning());
}

int Refuse(const std::string& line)
{
    ShowCursor(true);
    WriteStderrWithoutWaiting(line + "\n");
    return 1;
}

}  // namespace

int RunSaver(char* programName, const Settings& settings)
{
    // The X11 saver needs Qt's X11 platform, whatever a Wayland session
    // asks of Qt programs; Qt's X11 platform aborts the process when it
    // cannot connect, so that is looked at first.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!X11DisplayOpens()) {
        WriteStderrWithoutWaiting("pellexsaver: " + CannotOpenDisplayText() + "\n");
        return 1;
    }
    // The saver's loop wakes 64 times a second to tick; Qt's own UNIX event
    // dispatcher does that for less than the GLib one, and the saver needs
    // nothing from GLib. Read when the application object is built.
    ::setenv("QT_NO_GLIB", "1", 1);
    // Qt gets the program's name only: the whole argument text is ours.
    static int qtArgc = 1;
    static char* qtArgv[] = {programName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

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
