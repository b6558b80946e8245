#include "dialog/DialogEntry.h"

#include <QApplication>

#include "dialog/ShowSettingsDialog.h"

extern "C" int pellexsaver_run_settings(const char* programName)
{
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    QApplication app(argc, argv);
    pellex::ShowSettingsDialog();
    return 0;
}
