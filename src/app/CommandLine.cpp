#include "app/CommandLine.h"
#include "system/QuotedText.h"

#include <charconv>
#include <utility>
#include <vector>

namespace pellex {

const char* const kUsageLine =
    "usage: pellexsaver [/s | /c | -root | -window-id ID | --help | --version]\n";

namespace {

// X resource ids use the low 29 bits.
constexpr std::uint32_t kMaxResourceId = 0x1FFFFFFF;

Invocation Of(Mode mode)
{
    Invocation result;
    result.mode = mode;
    return result;
}

Invocation Embedded(std::uint32_t window, std::string source)
{
    Invocation result = Of(Mode::Embedded);
    result.window = window;
    result.windowSource = std::move(source);
    return result;
}

// Status 2, as for every mistake on the command line; the usage line follows
// unless the problem is only the text of a window id.
Invocation UsageError(const std::string& problem, bool withUsage = true)
{
    Invocation result;
    result.mode = Mode::Error;
    result.status = 2;
    result.message = "pellexsaver: " + problem + "\n" + (withUsage ? kUsageLine : "");
    return result;
}

Invocation EmbeddedFromEnvironment(const std::string& value)
{
    const std::optional<std::uint32_t> id = ParseWindowId(value);
    if (!id) {
        Invocation result = Of(Mode::Error);
        result.status = 1;
        result.message = "pellexsaver: XSCREENSAVER_WINDOW=" + QuotedForMessage(value) + " is not a window id\n";
        return result;
    }
    return Embedded(*id, "XSCREENSAVER_WINDOW=" + value);
}

Invocation ParseOptions(const std::vector<std::string_view>& words, const char* xscreensaverWindow)
{
    bool help = false, version = false, root = false;
    std::optional<std::string_view> windowText;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word.starts_with("--")) word.remove_prefix(1);  // every option takes one dash or two
        if (word == "-h" || word == "-help") {
            help = true;
        } else if (word == "-version") {
            version = true;
        } else if (word == "-root") {
            root = true;
        } else if (word == "-window-id") {
            if (i + 1 == words.size()) return UsageError("-window-id needs a window id");
            windowText = words[++i];
        } else if (word.starts_with("-window-id=")) {
            windowText = word.substr(word.find('=') + 1);
        } else {
            const char* what = words[i].starts_with("-") ? "unknown option" : "unexpected argument";
            return UsageError(std::string(what) + " " + QuotedForMessage(words[i]));
        }
    }
    if (help) return Of(Mode::Help);
    if (version) return Of(Mode::Version);
    if (root && windowText) return UsageError("-root and -window-id exclude each other");
    if (windowText) {
        const std::optional<std::uint32_t> id = ParseWindowId(*windowText);
        if (!id) return UsageError("not a window id: " + QuotedForMessage(*windowText), false);
        return Embedded(*id, "-window-id " + std::string(*windowText));
    }
    if (xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0') {
        return EmbeddedFromEnvironment(xscreensaverWindow);
    }
    return Embedded(0, "the root window");
}

}  // namespace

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

Invocation ParseCommandLine(int argc, const char* const* argv, const char* xscreensaverWindow)
{
    if (argc > 1 && argv[1][0] == '-') {
        return ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc), xscreensaverWindow);
    }
    const Mode mode = ModeOf(ArgumentText(argc, argv));
    if (mode == Mode::Saver && xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0') {
        return EmbeddedFromEnvironment(xscreensaverWindow);
    }
    return Of(mode);
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > kMaxResourceId) return std::nullopt;
    return value;
}

std::string HelpText()
{
    return std::string(kUsageLine) +
           "\n"
           "  /s, /S             run the saver: full screen, until a key or the mouse ends it\n"
           "  /c, /C, nothing    open the settings dialog\n"
           "  -root              draw into the window in $XSCREENSAVER_WINDOW, else the root window\n"
           "  -window-id ID      draw into the X window ID (decimal, or hexadecimal after 0x);\n"
           "                     also -window-id=ID\n"
           "  -h, --help         print this help\n"
           "  --version          print the version\n"
           "\n"
           "Options take one dash or two. Drawing into a window (-root, -window-id, or /s\n"
           "while $XSCREENSAVER_WINDOW is set) ends on SIGTERM, SIGINT or SIGHUP; SIGUSR1\n"
           "starts the animation afresh. The saver never locks the screen.\n"
           "Settings: $XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini (pellexsaver /c edits them).\n";
}

}  // namespace pellex
