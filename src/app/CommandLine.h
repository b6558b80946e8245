#pragma once
#include <string>

namespace pellex {

// The argument text: every word after the program's name, joined with single
// blanks. So `pellexsaver /s` gives "/s", `pellexsaver /p 1234` gives
// "/p 1234", and `pellexsaver "/s "` gives "/s " (trailing blank kept).
// Taken from argv before Qt sees it, since Qt removes options of its own.
std::string ArgumentText(int argc, const char* const* argv);

enum class Mode { Settings, Saver, Nothing };

// Whole text, exact and with case: "/s" and "/S" start the saver; "/c", "/C"
// and the empty text open the settings; anything else does nothing.
Mode ModeOf(const std::string& argumentText);

}  // namespace pellex
