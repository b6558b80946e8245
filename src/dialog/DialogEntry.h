#pragma once

#include "settings/Settings.h"

// The settings dialog is a library of its own, loaded by the program only
// when the dialog opens, so that the saver's process never maps the Widgets
// module.
namespace pellex {

// Where the dialog's toolkit shows it, so that the preview shows the saver
// there too: the program that runs it knows no toolkit.
enum class PreviewPlatform { X11, Wayland, Other };

// The program's saver, run by the dialog's Preview in the same process on a
// display connection of its own: returns once the saver has ended.
using PreviewFunction = void (*)(const Settings& settings, PreviewPlatform platform);

inline constexpr const char* kDialogLibraryName = "libpellexsaver-dialog.so";
inline constexpr const char* kDialogEntryName = "pellexsaver_run_settings";
using DialogEntry = int (*)(const char* programName, PreviewFunction runPreview);

}  // namespace pellex

// Builds the Qt application (Qt sees `programName` as its only argument),
// shows the settings dialog modally and returns the exit status once it has
// closed. Its Preview calls `runPreview`; without one it offers none.
extern "C" int pellexsaver_run_settings(const char* programName, pellex::PreviewFunction runPreview);
