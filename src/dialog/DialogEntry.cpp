#include "dialog/DialogEntry.h"

#include <QApplication>
#include <utility>

#include "dialog/ShowSettingsDialog.h"

extern "C" int pellexsaver_run_settings(const char* programName, pellex::PreviewFunction runPreview)
{
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    QApplication app(argc, argv);
    pellex::SettingsDialog::PreviewRunner runner;
    if (runPreview != nullptr) runner = runPreview;
    return pellex::ShowSettingsDialog(std::move(runner)) ? 0 : 1;
}
