#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SettingOverrides.h"

namespace pellex {

// The argument text: every word after the program's name, joined with single
// blanks. So `pellexsaver /s` gives "/s", `pellexsaver /p 1234` gives
// "/p 1234", and `pellexsaver "/s "` gives "/s " (trailing blank kept).
// Taken from argv before Qt sees it, since Qt removes options of its own.
std::string ArgumentText(int argc, const char* const* argv);

enum class Mode {
    Settings,   // the settings dialog
    Saver,      // the full-screen saver
    Embedded,   // the animation inside a window someone else owns
    AddToXScreenSaver,  // add the hack to the programs of ~/.xscreensaver
    Help,       // usage on standard output
    Version,
    Error,      // print Invocation::message on standard error, end with Invocation::status
    Nothing,    // end at once, silently
};

struct Invocation {
    Mode mode = Mode::Nothing;
    // Embedded: the window to draw in; 0 the root window of the default screen.
    std::uint32_t window = 0;
    // Embedded: where the window came from ("-window-id 0x1e00003", or
    // "XSCREENSAVER_WINDOW=…"), for messages about it.
    std::string windowSource;
    // Saver and Embedded: settings given for this run, in the store's keys.
    SettingOverrides overrides;
    std::string message;  // Error: whole lines, each ending in a newline
    int status = 0;       // Error: the exit status
};

// Whole text, exact and with case: "/s" and "/S" start the saver; "/c", "/C"
// and the empty text open the settings; anything else does nothing.
Mode ModeOf(const std::string& argumentText);

// The whole command line. A first word beginning with "-" makes the words
// options (-root, -window-id N, the settings' options, /s, --help,
// --version, each also with two dashes); otherwise the argument text decides
// as ModeOf does, except that "/s" draws into the window a screen-saver
// daemon names in `xscreensaverWindow` ($XSCREENSAVER_WINDOW; null or empty
// when unset), since that daemon owns the input. A window id wins over
// -root, as daemons' settings tools append it to the hack's own words.
Invocation ParseCommandLine(int argc, const char* const* argv, const char* xscreensaverWindow);

// A window id as daemons and xwininfo write them: decimal, or hexadecimal
// after "0x"/"0X". Nothing for other text, for 0, and for values that do not
// fit the 29 bits of an X resource id.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// The one-line usage and the full help text.
extern const char* const kUsageLine;
std::string HelpText();

}  // namespace pellex
