#include <cstdio>

#include <QGuiApplication>

#include "app/BackendChoice.h"
#include "app/CommandLine.h"
#include "app/SaverMode.h"
#include "app/SettingsLauncher.h"
#include "app/WaylandSaverMode.h"
#include "system/SingleInstanceLock.h"

int main(int argc, char** argv)
{
    const std::string argumentText = pellex::ArgumentText(argc, argv);

    // Before anything else, in every mode: one running copy per user.
    const pellex::SingleInstanceLock lock;
    if (lock.Result() == pellex::SingleInstanceLock::State::HeldByAnother) return 0;
    if (lock.Result() == pellex::SingleInstanceLock::State::Unavailable) {
        std::fprintf(stderr, "pellexsaver: running without the single-instance lock: %s\n", lock.Problem().c_str());
    }

    const pellex::Mode mode = pellex::ModeOf(argumentText);
    if (mode == pellex::Mode::Nothing) return 0;
    // The dialog's library brings the Widgets module and its own application.
    if (mode == pellex::Mode::Settings) return pellex::RunSettings(argv[0]);

    // On a Wayland compositor that can show it, the saver runs without Qt.
    if (mode == pellex::Mode::Saver) {
        pellex::BackendChoice backend = pellex::ChooseSaverBackend();
        if (!backend.error.empty()) {
            std::fprintf(stderr, "pellexsaver: %s\n", backend.error.c_str());
            return 1;
        }
        if (backend.wayland) return pellex::RunWaylandSaver(*backend.wayland);
        if (!backend.note.empty()) std::fprintf(stderr, "pellexsaver: %s\n", backend.note.c_str());
        // The X11 saver needs Qt's X11 platform, whatever a Wayland session
        // asks of Qt programs.
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    // The saver's loop wakes 64 times a second to tick; Qt's own UNIX event
    // dispatcher does that for less than the GLib one, and the saver needs
    // nothing from GLib. Read when the application object is built.
    qputenv("QT_NO_GLIB", "1");

    // Qt gets the program's name only: the whole argument text is ours.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    return pellex::RunSaver();
}
