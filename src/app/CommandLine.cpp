#include "app/CommandLine.h"

namespace pellex {

std::string ArgumentText(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

Mode ModeOf(const std::string& argumentText)
{
    if (argumentText == "/c" || argumentText == "/C" || argumentText.empty()) return Mode::Settings;
    if (argumentText == "/s" || argumentText == "/S") return Mode::Saver;
    return Mode::Nothing;
}

}  // namespace pellex
