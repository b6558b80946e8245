/*
 * Checks how a command line becomes an Invocation: a mode, a window id, a list of setting
 * overrides and, for mistakes, a message with an exit status. Most tests are tables whose rows go
 * through Parse, which builds an argv and passes on the text of the window variable, with a null
 * pointer when there is none. The rows fix which words win over others, such as an explicit window
 * over the variable, and which status a failure gets: 2 for a mistake on the command line, 1 for a
 * bad variable.
 */
#include "app/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pellex {
namespace {

// The program name goes in before the pointers are taken, since an insert moves the strings and
// would leave earlier c_str() pointers dangling. The strings end with this call, so an Invocation
// must not keep pointers into argv. A null xscreensaverWindow is a variable that is not set, which
// differs from an empty text.
Invocation Parse(std::vector<std::string> words, const char* xscreensaverWindow = nullptr)
{
    words.insert(words.begin(), "pellexsaver");
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), xscreensaverWindow);
}

TEST(ParseWindowId, AcceptsDecimalAndHexAndRefusesTheRest)
{
    // The highest id taken is 536870911, which is 0x1FFFFFFF: X resource ids leave the top three
    // bits clear. One more is refused, and so is 99999999999, which does not fit 32 bits and must
    // not wrap round to some valid id. Zero is refused because a window of 0 stands for the root
    // window in an Invocation.
    struct Case {
        const char* text;
        std::optional<std::uint32_t> id;
    } cases[] = {
        {"123", 123u},         {"0x1e00003", 0x1e00003u}, {"0X1E00003", 0x1e00003u}, {"536870911", 0x1FFFFFFFu},
        {"0", std::nullopt},   {"0x0", std::nullopt},     {"", std::nullopt},        {"0x", std::nullopt},
        {"abc", std::nullopt}, {"12a", std::nullopt},     {" 12", std::nullopt},     {"-5", std::nullopt},
        {"+5", std::nullopt},  {"536870912", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWindowId(c.text), c.id) << '"' << c.text << '"';
}

TEST(ParseCommandLine, OptionsPickTheMode)
{
    // One dash or two makes no difference, and neither does the order of -root and -window-id: the
    // id is kept either way. --help wins over a mode given before it. /s may follow setting
    // options, as in "--speed 40 /s", and then leaves the window at 0.
    struct Case {
        std::vector<std::string> words;
        Mode mode;
        std::uint32_t window;
    } cases[] = {
        {{"--help"}, Mode::Help, 0},
        {{"-h"}, Mode::Help, 0},
        {{"--version"}, Mode::Version, 0},
        {{"-root"}, Mode::Embedded, 0},
        {{"--root"}, Mode::Embedded, 0},
        {{"-window-id", "0x400001"}, Mode::Embedded, 0x400001},
        {{"--window-id", "17"}, Mode::Embedded, 17},
        {{"--window-id=0x11"}, Mode::Embedded, 0x11},
        {{"-root", "--help"}, Mode::Help, 0},
        // XScreenSaver's settings tool appends the id of its preview pane.
        {{"--root", "--window-id", "0x2a"}, Mode::Embedded, 0x2a},
        {{"-root", "-window-id", "5"}, Mode::Embedded, 5},
        {{"-window-id", "5", "-root"}, Mode::Embedded, 5},
        {{"--speed", "40", "/s"}, Mode::Saver, 0},
        {{"--xscreensaver-add"}, Mode::AddToXScreenSaver, 0},
    };
    for (const Case& c : cases) {
        const Invocation got = Parse(c.words);
        EXPECT_EQ(got.mode, c.mode) << c.words[0];
        EXPECT_EQ(got.window, c.window) << c.words[0];
    }
}

TEST(ParseCommandLine, MistakesAreUsageErrorsWithStatus2)
{
    // The messages name a known option with one dash even when two were typed, while an unknown
    // option is quoted as typed. After an option, /s is still recognised and clashes with -root,
    // but /c is just an unexpected argument.
    struct Case {
        std::vector<std::string> words;
        const char* firstLine;
    } cases[] = {
        {{"--bogus"}, "pellexsaver: unknown option \"--bogus\""},
        {{"-root", "/s"}, "pellexsaver: /s and -root exclude each other"},
        {{"--speed", "1", "/s", "-window-id", "3"}, "pellexsaver: /s and -window-id exclude each other"},
        {{"-root", "/c"}, "pellexsaver: unexpected argument \"/c\""},
        {{"-window-id"}, "pellexsaver: -window-id needs a window id"},
        {{"-window-id", "abc"}, "pellexsaver: not a window id: \"abc\""},
        {{"--window-id=0"}, "pellexsaver: not a window id: \"0\""},
        {{"-root", "--speed"}, "pellexsaver: -speed needs a value"},
        {{"--trails=0"}, "pellexsaver: -trails takes no value"},
        {{"--steps", "1,2"}, "pellexsaver: -steps needs three steps: R,G,B"},
        {{"--steps", "1,2,3,4"}, "pellexsaver: -steps needs three steps: R,G,B"},
        {{"--xscreensaver-add", "--speed", "3"}, "pellexsaver: -xscreensaver-add takes no other option"},
    };
    for (const Case& c : cases) {
        const Invocation got = Parse(c.words);
        EXPECT_EQ(got.mode, Mode::Error) << c.firstLine;
        EXPECT_EQ(got.status, 2) << c.firstLine;
        // Only the first line is fixed here. Without a newline find gives npos, and substr then
        // yields the whole message.
        EXPECT_EQ(got.message.substr(0, got.message.find('\n')), c.firstLine);
    }
}

TEST(ParseCommandLine, TheDaemonsWindowVariable)
{
    // -root and /s follow it; /c and texts that are not a mode ignore it.
    EXPECT_EQ(Parse({"-root"}, "0x600005").window, 0x600005u);
    EXPECT_EQ(Parse({"-root"}, "").window, 0u);  // empty: the root window
    // 6291461 is 0x600005 in decimal. With the variable set, /s draws into that window and so
    // turns from Saver into Embedded.
    const Invocation saver = Parse({"/s"}, "6291461");
    EXPECT_EQ(saver.mode, Mode::Embedded);
    EXPECT_EQ(saver.window, 6291461u);
    EXPECT_EQ(Parse({"/S"}, "6291461").mode, Mode::Embedded);
    EXPECT_EQ(Parse({"/s"}, "").mode, Mode::Saver);
    EXPECT_EQ(Parse({"/c"}, "6291461").mode, Mode::Settings);
    EXPECT_EQ(Parse({"/p", "1234"}, "6291461").mode, Mode::Nothing);
    // An explicit window wins over the variable.
    EXPECT_EQ(Parse({"-window-id", "9"}, "6291461").window, 9u);

    // The user typed nothing wrong, so the status is 1 and not 2. The whole message is compared:
    // nothing may follow its one line.
    const Invocation bad = Parse({"/s"}, "junk");
    EXPECT_EQ(bad.mode, Mode::Error);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.message, "pellexsaver: XSCREENSAVER_WINDOW=\"junk\" is not a window id\n");
}

TEST(ParseCommandLine, SettingOptionsBecomeOverridesOfStoredKeys)
{
    // The overrides keep the order of the options. --steps 1,2,3 becomes three entries, and the
    // later --green-step 9 adds a second GStep instead of replacing the 2, so code that applies
    // them meets 2 first and 9 last. The window id goes into the window field, not into the
    // overrides.
    const Invocation got = Parse({"--root", "--rule", "Chase", "--speed=40", "-number", "12", "--diameter", "2.5",
                                  "--line-width", "3", "--change-mode", "auto2", "--draw-mode", "xor", "--no-trails",
                                  "--change-angle", "--steps", "1,2,3", "--green-step", "9", "--window-id", "77"});
    ASSERT_EQ(got.mode, Mode::Embedded);
    EXPECT_EQ(got.window, 77u);
    std::vector<std::pair<std::string, std::string>> overrides;
    for (const SettingOverride& o : got.overrides) overrides.emplace_back(o.key, o.text);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Rule", "Chase"},   {"Speed", "40"},      {"Number", "12"},     {"Diameter", "2.5"},
        {"LineWidth", "3"},  {"ChangeMode", "4"},  {"DrawMode", "2"},    {"OverDraw", "0"},
        {"ChangeAngle", "1"}, {"RStep", "1"},      {"GStep", "2"},       {"BStep", "3"},
        {"GStep", "9"},
    };
    EXPECT_EQ(overrides, expected);

    // The modes' names map to their numbers; other text goes on as it is,
    // to be refused (or taken) as the same stored text would be.
    struct Case {
        const char* option;
        const char* value;
        const char* stored;
    } cases[] = {
        {"--change-mode", "auto", "1"}, {"--change-mode", "manual", "2"}, {"--change-mode", "const", "3"},
        {"--change-mode", "3", "3"},    {"--change-mode", "Auto", "Auto"}, {"--draw-mode", "normal", "1"},
        {"--draw-mode", "fast", "fast"}, {"--speed", "abc", "abc"},
    };
    // The names are matched by exact case: "auto" becomes "1", but "Auto" stays "Auto".
    for (const Case& c : cases) {
        const Invocation one = Parse({c.option, c.value, "/s"});
        ASSERT_EQ(one.mode, Mode::Saver) << c.option << ' ' << c.value;
        ASSERT_EQ(one.overrides.size(), 1u);
        EXPECT_EQ(one.overrides[0].text, c.stored) << c.option << ' ' << c.value;
    }
    // The daemon's window takes /s with its options too.
    EXPECT_EQ(Parse({"--speed", "5", "/s"}, "0x33").overrides.size(), 1u);
}

TEST(ParseCommandLine, TextsWithoutADashKeepTheirWholeTextMeaning)
{
    // The first word decides. Without a leading dash the words are not read as options, so "/s
    // -root" is Nothing, whereas "-root /s" is a usage error. No words at all open the settings.
    EXPECT_EQ(Parse({"/s"}).mode, Mode::Saver);
    EXPECT_EQ(Parse({}).mode, Mode::Settings);
    EXPECT_EQ(Parse({"/C"}).mode, Mode::Settings);
    EXPECT_EQ(Parse({"/s", "-root"}).mode, Mode::Nothing);
    EXPECT_EQ(Parse({"/p", "1234"}).mode, Mode::Nothing);
}

}  // namespace
}  // namespace pellex
