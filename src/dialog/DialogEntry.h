#pragma once

// The settings dialog is a library of its own, loaded by the program only
// when the dialog opens, so that the saver's process never maps the Widgets
// module.
namespace pellex {

inline constexpr const char* kDialogLibraryName = "libpellexsaver-dialog.so";
inline constexpr const char* kDialogEntryName = "pellexsaver_run_settings";
using DialogEntry = int (*)(const char* programName);

}  // namespace pellex

// Builds the Qt application (Qt sees `programName` as its only argument),
// shows the settings dialog modally and returns the exit status once it has
// closed.
extern "C" int pellexsaver_run_settings(const char* programName);
