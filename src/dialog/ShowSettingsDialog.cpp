/*
 * Opens the settings file, builds the dialog on it and runs it modally. The dialog keeps a
 * reference to the store, so both are locals here, declared so that the dialog is destroyed first.
 */
#include "dialog/ShowSettingsDialog.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <memory>
#include <utility>

#include "dialog/SettingsDialog.h"
#include "settings/IniFileStore.h"
#include "settings/StoreBackend.h"
#include "settings/SettingsStore.h"

namespace pellex {

bool ShowSettingsDialog(SettingsDialog::PreviewRunner runPreview)
{
    std::unique_ptr<IniFileStore> file;
    try {
        file = std::make_unique<IniFileStore>(IniFileStore::DefaultPath());
    } catch (const StoreError& error) {
        // A file we cannot read is left alone rather than overwritten.
        QMessageBox::critical(nullptr, QStringLiteral("PellexSaver"),
                              QStringLiteral("The settings file could not be read:\n%1")
                                  .arg(QString::fromStdString(error.what())));
        return false;
    }
    SettingsStore store(*file);
    SettingsDialog dialog(store);
    dialog.SetPreviewRunner(std::move(runPreview));
    // A zero timer fires only once exec() has its event loop running, so the message comes after
    // the dialog has been shown.
    QTimer::singleShot(0, &dialog, &SettingsDialog::ReportLoadProblems);
    dialog.exec();
    return true;
}

}  // namespace pellex
