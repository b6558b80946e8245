/*
 * Checks the editing of an XScreenSaver preferences text so that its programs list starts with the
 * pellexsaver entry. WithXScreenSaverEntry returns the new text, or no value when the list already
 * has the program, so running it again changes nothing. DefaultProgramLines cuts the entries out
 * of an app-defaults text, in the form that can be passed as the second argument for a file
 * without a list of its own.
 */
#include "app/XScreenSaverEntry.h"

#include <string>

#include <gtest/gtest.h>

namespace pellex {
namespace {

// Each entry ends with the two characters \n. The backslash before the real line break continues
// the list, so kEntry can only stand before another entry; kLastEntry lacks it and closes the
// list.
const std::string kEntry = "\t\t\t\tpellexsaver --root\t\t\t\t    \\n\\\n";
const std::string kLastEntry = "\t\t\t\tpellexsaver --root\t\t\t\t    \\n\n";

// As XScreenSaver's settings tool writes the file.
const std::string kHead = "# XScreenSaver Preferences File\n"
                          "timeout:\t0:10:00\n"
                          "mode:\t\trandom\n"
                          "programs:\t\t\t\t\t\t\t\t      \\\n";
// The last entry still has its continuation backslash, and the blank line after it ends the list.
const std::string kList = "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                          "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                          "\n"
                          "\n"
                          "pointerHysteresis:\t10\n";

TEST(WithXScreenSaverEntry, AddsTheHackFirstAndKeepsEveryOtherByte)
{
    struct Case {
        const char* name;
        std::string file;
        std::string expected;
    } cases[] = {
        {"a list over lines", kHead + kList, kHead + kEntry + kList},
        {"a CRLF file", "a:\tb\r\nprograms:\t\\\r\n\t\tmaze --root \\n\r\n",
         "a:\tb\r\nprograms:\t\\\r\n\t\t\t\tpellexsaver --root\t\t\t\t    \\n\\\r\n\t\tmaze --root \\n\r\n"},
        {"the list on one line", "x: 1\nprograms:  maze --root\ny: 2\n",
         "x: 1\nprograms:\t\\\n" + kEntry + "  maze --root\ny: 2\n"},
        {"an empty list", "programs:\nlock: False", "programs:\t\\\n" + kLastEntry + "lock: False"},
        {"no list: the defaults follow", "lock: False", "lock: False\nprograms:\t\\\n" + kEntry + "\t\tmaze --root \\n\n"},
    };
    // The defaults are passed in each case but must show up only in the one without a programs
    // line. There the file also lacks a final line break, which has to be added first.
    for (const Case& c : cases) {
        const std::string defaults = "\t\tmaze --root \\n\n";
        const auto got = WithXScreenSaverEntry(c.file, defaults);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, c.expected) << c.name;
        // Once: a second run finds it.
        EXPECT_FALSE(WithXScreenSaverEntry(*got, defaults)) << c.name;
    }
    // With neither a file nor defaults the entry stands alone, so it takes the closing form.
    EXPECT_EQ(*WithXScreenSaverEntry(""), "programs:\t\\\n" + kLastEntry);
}

TEST(WithXScreenSaverEntry, FindsTheHackInAnyFormOfEntry)
{
    // A title, a leading "-" for a disabled entry, a "GL:" prefix, a path and arguments must not
    // hide the program.
    for (const char* entry : {"\"Pellex\" pellexsaver -root", "- pellexsaver --root --speed 5", "/usr/bin/pellexsaver",
                              "GL: pellexsaver\t"}) {
        const std::string file = "programs:\t\\\n\t\tmaze --root \\n\\\n\t\t" + std::string(entry) + " \\n\n";
        EXPECT_FALSE(WithXScreenSaverEntry(file)) << entry;
    }
    // Only the programs list counts, and only the program's own name.
    for (const char* file : {"# pellexsaver --root\nprograms:\t\\\n\t\tmaze \\n\n",
                             "programs:\t\\\n\t\tpellexsaver-sim --root \\n\n"}) {
        EXPECT_TRUE(WithXScreenSaverEntry(file)) << file;
    }
}

TEST(DefaultProgramLines, TakesTheEntriesOfTheAppDefaults)
{
    // The result starts after the "*programs:" line and stops at the first entry without a
    // continuation backslash.
    const std::string appDefaults = "*mode: random\n*programs:\t\\\n\t\tmaze --root \\n\\\n\t\tblitspin \\n\n\n*x: 1\n";
    EXPECT_EQ(DefaultProgramLines(appDefaults), "\t\tmaze --root \\n\\\n\t\tblitspin \\n\n");
    EXPECT_EQ(DefaultProgramLines("*mode: random\n"), "");
}

}  // namespace
}  // namespace pellex
