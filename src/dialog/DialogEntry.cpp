/*
 * Runs the settings dialog under a Qt application of its own and wraps the caller's plain function
 * pointer as the runner for Preview.
 */
#include "dialog/DialogEntry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <utility>

#include "dialog/ShowSettingsDialog.h"

extern "C" int pellexsaver_run_settings(const char* programName, pellex::PreviewFunction runPreview)
{
    // QApplication keeps referring to argc and argv, so both must outlive it; as locals declared
    // before it, they do.
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    QApplication app(argc, argv);
    pellex::SettingsDialog::PreviewRunner runner;
    if (runPreview != nullptr) {
        runner = [runPreview](const pellex::Settings& settings) {
            const QString platform = QGuiApplication::platformName();
            // A platform name such as "offscreen" matches neither and gives Other.
            runPreview(settings, platform == QLatin1String("xcb")       ? pellex::PreviewPlatform::X11
                                 : platform == QLatin1String("wayland") ? pellex::PreviewPlatform::Wayland
                                                                        : pellex::PreviewPlatform::Other);
        };
    }
    return pellex::ShowSettingsDialog(std::move(runner)) ? 0 : 1;
}
