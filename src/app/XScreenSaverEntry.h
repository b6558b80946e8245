#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellex {

// The hack's line in the programs: list of ~/.xscreensaver.
constexpr std::string_view kXScreenSaverCommand = "pellexsaver --root";

// The text of an ~/.xscreensaver file with the hack added as the first
// entry of its programs: list, every other byte kept; nothing when the list
// names pellexsaver already (enabled or not). A text without a programs:
// resource gets one at its end, holding `defaultPrograms` (the entries of
// the system's default list, each line as in the file) after the hack.
std::optional<std::string> WithXScreenSaverEntry(std::string_view file, std::string_view defaultPrograms = {});

// The entries of the *programs: resource of XScreenSaver's own defaults
// (its app-defaults file), as continuation lines; empty when there are none.
std::string DefaultProgramLines(std::string_view appDefaults);

// pellexsaver --xscreensaver-add: adds the hack to $HOME/.xscreensaver once,
// replacing the file atomically (a link is followed to the file it names).
// Prints what it did; returns the exit status.
int AddToXScreenSaver();

}  // namespace pellex
