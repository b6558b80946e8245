#include <cstdio>

#include <QApplication>

#include "app/CommandLine.h"
#include "app/PreviewMode.h"
#include "app/SaverMode.h"
#include "dialog/ShowSettingsDialog.h"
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

    // The saver's loop wakes 64 times a second to tick; Qt's own UNIX event
    // dispatcher does that for less than the GLib one, and the saver needs
    // nothing from GLib. Read when the application object is built.
    if (mode == pellex::Mode::Saver) qputenv("QT_NO_GLIB", "1");

    // Qt gets the program's name only: the whole argument text is ours.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    if (mode == pellex::Mode::Settings) {
        pellex::ShowSettingsDialog(pellex::RunPreview);
        return 0;
    }
    return pellex::RunSaver();
}
