/*
 * Turns the command line and the daemon's window variable into one Invocation; mistakes come back
 * as a value with a message and a status, not as exceptions. A first argument that starts with a
 * dash selects the option grammar, read word by word. Any other command line is joined into one
 * text and compared whole, and can carry no setting overrides. Setting options are collected as
 * key and text pairs in the order given, and their values are not converted here. Window ids from
 * either source pass through the same strict parser.
 */
#include "app/CommandLine.h"
#include "system/QuotedText.h"

#include <charconv>
#include <utility>
#include <vector>

namespace pellex {

const char* const kUsageLine =
    "usage: pellexsaver [/s | /c | -root | -window-id ID | --help | --version] [SETTING OPTIONS]\n";

namespace {

// X resource ids use the low 29 bits.
constexpr std::uint32_t kMaxResourceId = 0x1FFFFFFF;

Invocation Of(Mode mode)
{
    Invocation result;
    result.mode = mode;
    return result;
}

// Window 0 stands for the root window; ParseWindowId refuses 0, so no id typed by a user can be
// mistaken for it.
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

// The options that set one stored key for this run. A fixed text makes the
// option a flag; otherwise it takes the next word (or the text after "=").
struct SettingOption {
    // Spelled with one dash, the form to which ParseOptions reduces a word before looking it up.
    std::string_view name;
    std::string_view key;
    std::string_view fixedText;
};
// Paired flags such as -trails and -no-trails write the same key, so giving both pushes two
// overrides, in command-line order.
constexpr SettingOption kSettingOptions[] = {
    {"-rule", "Rule", ""},
    {"-speed", "Speed", ""},
    {"-number", "Number", ""},
    {"-diameter", "Diameter", ""},
    {"-line-width", "LineWidth", ""},
    {"-red-step", "RStep", ""},
    {"-green-step", "GStep", ""},
    {"-blue-step", "BStep", ""},
    {"-change-mode", "ChangeMode", ""},
    {"-draw-mode", "DrawMode", ""},
    {"-trails", "OverDraw", "1"},
    {"-no-trails", "OverDraw", "0"},
    {"-change-angle", "ChangeAngle", "1"},
    {"-no-change-angle", "ChangeAngle", "0"},
};

// The two modes also take the dialog's names; any other text goes to the
// key as it is, so that it converts (a number) or is refused as a stored
// value would be.
std::string StoredText(std::string_view key, std::string_view text)
{
    struct Name {
        std::string_view key, name, number;
    };
    constexpr Name kNames[] = {
        {"ChangeMode", "auto", "1"},  {"ChangeMode", "manual", "2"}, {"ChangeMode", "const", "3"},
        {"ChangeMode", "auto2", "4"}, {"DrawMode", "normal", "1"},   {"DrawMode", "xor", "2"},
    };
    // The key must match as well as the name: "xor" becomes "2" for DrawMode, but stays "xor" for
    // ChangeMode. Case counts.
    for (const Name& n : kNames) {
        if (n.key == key && n.name == text) return std::string(n.number);
    }
    return std::string(text);
}

// The result points into the static table, so it stays valid; null means the word is not a setting
// option and the other options are tried.
const SettingOption* FindSettingOption(std::string_view name)
{
    for (const SettingOption& o : kSettingOptions) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

// "R,G,B": the three colour steps; false unless there are exactly three.
bool AddSteps(std::string_view text, SettingOverrides& overrides)
{
    std::vector<std::string_view> parts;
    // Each turn cuts off the text before a comma, and the last part is pushed after the loop:
    // "10,20,30" gives 10 and 20 here, then 30. Empty parts are kept, so "1,,3" counts as three.
    for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos; text.remove_prefix(comma + 1)) {
        parts.push_back(text.substr(0, comma));
    }
    parts.push_back(text);
    if (parts.size() != 3) return false;
    const char* const keys[] = {"RStep", "GStep", "BStep"};
    // Reached only once the count is right, so a refused text leaves the overrides untouched.
    for (std::size_t k = 0; k < 3; ++k) overrides.push_back({keys[k], std::string(parts[k])});
    return true;
}

Invocation EmbeddedFromEnvironment(const std::string& value)
{
    const std::optional<std::uint32_t> id = ParseWindowId(value);
    if (!id) {
        Invocation result = Of(Mode::Error);
        // Status 1 and no usage line, unlike UsageError: the bad text came from the environment,
        // not from the command line.
        result.status = 1;
        result.message = "pellexsaver: XSCREENSAVER_WINDOW=" + QuotedForMessage(value) + " is not a window id\n";
        return result;
    }
    return Embedded(*id, "XSCREENSAVER_WINDOW=" + value);
}

Invocation ParseOptions(const std::vector<std::string_view>& words, const char* xscreensaverWindow)
{
    // The loop only records these, and they are weighed after it, so the order of the words does
    // not matter. A mistake found in the loop returns at once, even after -help.
    bool help = false, version = false, root = false, saver = false, addToXScreenSaver = false;
    std::optional<std::string_view> windowText;
    SettingOverrides overrides;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word.starts_with("--")) word.remove_prefix(1);  // every option takes one dash or two
        // A setting's value: the text after "=", else the next word.
        const std::size_t equals = word.find('=');
        // Without "=", equals is npos and substr yields the whole word.
        const std::string_view name = word.substr(0, equals);
        // Call this at most once per option: taking the next word advances i, which keeps the loop
        // from reading the value as an option. That word is taken even if it starts with a dash,
        // so "-speed -5" passes on "-5". "-speed=" gives an empty text, not a missing value.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (equals != std::string_view::npos) return word.substr(equals + 1);
            if (i + 1 == words.size()) return std::nullopt;
            return words[++i];
        };
        if (const SettingOption* option = FindSettingOption(name); option != nullptr) {
            if (!option->fixedText.empty()) {
                if (equals != std::string_view::npos) return UsageError(std::string(name) + " takes no value");
                overrides.push_back({std::string(option->key), std::string(option->fixedText)});
                continue;
            }
            const std::optional<std::string_view> text = value();
            if (!text) return UsageError(std::string(name) + " needs a value");
            overrides.push_back({std::string(option->key), StoredText(option->key, *text)});
        } else if (name == "-steps") {
            const std::optional<std::string_view> text = value();
            if (!text || !AddSteps(*text, overrides)) return UsageError("-steps needs three steps: R,G,B");
        } else if (word == "/s" || word == "/S") {
            // Found here only when an option came first, as in "--speed 40 /s"; a command line
            // that begins with /s never reaches this function.
            saver = true;
        } else if (word == "-xscreensaver-add") {
            addToXScreenSaver = true;
        } else if (word == "-h" || word == "-help") {
            help = true;
        } else if (word == "-version") {
            version = true;
        } else if (word == "-root") {
            root = true;
        } else if (word == "-window-id") {
            if (i + 1 == words.size()) return UsageError("-window-id needs a window id");
            // Kept as text and parsed after the loop, so -help still wins over a bad id; a
            // repeated option replaces the earlier one.
            windowText = words[++i];
        } else if (word.starts_with("-window-id=")) {
            windowText = word.substr(word.find('=') + 1);
        } else {
            // No branch has advanced i at this point, so words[i] is the offending word as typed,
            // with both dashes if it had them.
            const char* what = words[i].starts_with("-") ? "unknown option" : "unexpected argument";
            return UsageError(std::string(what) + " " + QuotedForMessage(words[i]));
        }
    }
    if (help) return Of(Mode::Help);
    if (version) return Of(Mode::Version);
    if (addToXScreenSaver) {
        if (root || windowText || saver || !overrides.empty()) {
            return UsageError("-xscreensaver-add takes no other option");
        }
        return Of(Mode::AddToXScreenSaver);
    }
    if (saver && (root || windowText)) {
        return UsageError(std::string("/s and ") + (root ? "-root" : "-window-id") + " exclude each other");
    }
    // A variable that is set but empty counts as unset.
    const bool daemonWindow = xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0';
    Invocation result;
    if (windowText) {
        // Wins over -root: a daemon's settings tool appends it to the hack's
        // own command (-root included) to show it in its preview pane.
        const std::optional<std::uint32_t> id = ParseWindowId(*windowText);
        if (!id) return UsageError("not a window id: " + QuotedForMessage(*windowText), false);
        result = Embedded(*id, "-window-id " + std::string(*windowText));
    } else if (daemonWindow) {
        // The daemon's window is preferred to both /s and -root.
        result = EmbeddedFromEnvironment(xscreensaverWindow);
    } else if (saver) {
        result = Of(Mode::Saver);
    } else {
        // Serves -root and also setting options given alone, such as "--speed 40", so root needs
        // no test here.
        result = Embedded(0, "the root window");
    }
    if (result.mode != Mode::Error) result.overrides = std::move(overrides);
    return result;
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
    // The whole text must match, so "/c extra" is Mode::Nothing. A single empty argument also
    // gives an empty text and opens the settings.
    if (argumentText == "/c" || argumentText == "/C" || argumentText.empty()) return Mode::Settings;
    if (argumentText == "/s" || argumentText == "/S") return Mode::Saver;
    return Mode::Nothing;
}

Invocation ParseCommandLine(int argc, const char* const* argv, const char* xscreensaverWindow)
{
    // An empty first argument is harmless here: its first character is the terminating zero, not a
    // dash.
    if (argc > 1 && argv[1][0] == '-') {
        return ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc), xscreensaverWindow);
    }
    const Mode mode = ModeOf(ArgumentText(argc, argv));
    // Only the saver mode heeds the variable; /c opens the settings even when it is set.
    if (mode == Mode::Saver && xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0') {
        return EmbeddedFromEnvironment(xscreensaverWindow);
    }
    return Of(mode);
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // from_chars does not accept the 0x prefix itself, even in base 16. "0x1A" leaves "1A",
        // which is 26.
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Comparing end with the end of the text refuses trailing characters, as in "12ab". Signs and
    // leading spaces fail in from_chars, as does a number too large for 32 bits. A bare "0x"
    // leaves nothing to parse.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > kMaxResourceId) return std::nullopt;
    return value;
}

std::string HelpText()
{
    // The usage line already ends in a newline, so the one that follows makes a blank line.
    return std::string(kUsageLine) +
           "\n"
           "  /s, /S             run the saver: full screen, until a key or the mouse ends it\n"
           "  /c, /C, nothing    open the settings dialog\n"
           "  -root              draw into the window in $XSCREENSAVER_WINDOW, else the root window\n"
           "  -window-id ID      draw into the X window ID (decimal, or hexadecimal after 0x);\n"
           "                     also -window-id=ID\n"
           "                     (wins over -root, which may stand beside it)\n"
           "  --xscreensaver-add add PellexSaver to the programs of ~/.xscreensaver\n"
           "  -h, --help         print this help\n"
           "  --version          print the version\n"
           "\n"
           "Setting options, for this run only (the settings file is not written); after\n"
           "them, /s runs the full-screen saver, else the saver draws as with -root:\n"
           "  --rule NAME        Standard, Bound, Gravitation, Chase, Fish, Fish2, Billiards,\n"
           "                     Bound2 or Explosion\n"
           "  --speed N          --number N    --diameter N    --line-width N\n"
           "  --change-mode M    auto, manual, const or auto2\n"
           "  --steps R,G,B      the colour steps of the manual mode; also --red-step N,\n"
           "                     --green-step N, --blue-step N\n"
           "  --draw-mode M      normal or xor\n"
           "  --trails, --no-trails, --change-angle, --no-change-angle\n"
           "A value that does not convert ends the program with status 1, as the same\n"
           "value in the settings file would.\n"
           "\n"
           "Options take one dash or two, and a value also after \"=\" (--speed=40).\n"
           "Drawing into a window (-root, -window-id, or /s while $XSCREENSAVER_WINDOW is\n"
           "set) ends on SIGTERM, SIGINT or SIGHUP; SIGUSR1 starts the animation afresh.\n"
           "The saver never locks the screen.\n"
           "Settings: $XDG_CONFIG_HOME/PellexSaver/PellexSaver.ini (pellexsaver /c edits them).\n";
}

}  // namespace pellex
