#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/Conversions.h"

namespace pellex::test {
namespace {

// Number text of the longest length converted, and one character more.
const std::string kLongestNumber = std::string(63, '0') + "7";
const std::string kLongestNumberInBlanks = "  " + kLongestNumber + "\t";
const std::string kTooLongNumber = std::string(64, '0') + "7";
const std::string kLongestFloat = "1." + std::string(62, '0');
const std::string kTooLongFloat = "1." + std::string(63, '0');

struct Int16Case {
    const char* text;
    std::optional<int> expected;  // nothing: the text must be refused
};
void PrintTo(const Int16Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextToInt16Table : public ::testing::TestWithParam<Int16Case> {};

TEST_P(TextToInt16Table, ConvertsOrRefuses)
{
    const Int16Case& c = GetParam();
    const auto value = TextToInt16(c.text);
    if (c.expected) {
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, *c.expected) << '"' << c.text << '"';
    } else {
        EXPECT_FALSE(value.has_value()) << '"' << c.text << "\" gave " << (value ? *value : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, TextToInt16Table,
    ::testing::Values(
        // Ties go to the even neighbour; everything else to the nearest.
        Int16Case{"2.5", 2}, Int16Case{"3.5", 4}, Int16Case{"-2.5", -2}, Int16Case{"-3.5", -4},
        Int16Case{"0.5", 0}, Int16Case{"1.5", 2}, Int16Case{"2.4999", 2}, Int16Case{"2.5001", 3},
        // The decimal text is rounded, not a nearby double: these lie just off a tie.
        Int16Case{"2.50000000000000000001", 3}, Int16Case{"3.49999999999999999999", 3},
        Int16Case{"32767.49999999999999999", 32767},
        // The 16-bit range, judged after rounding.
        Int16Case{"32767", 32767}, Int16Case{"32767.4", 32767}, Int16Case{"32767.5", std::nullopt},
        Int16Case{"32768", std::nullopt}, Int16Case{"-32768", -32768}, Int16Case{"-32768.5", -32768},
        Int16Case{"-32768.51", std::nullopt}, Int16Case{"-32769", std::nullopt},
        Int16Case{"1e400", std::nullopt}, Int16Case{"99999999999999999999", std::nullopt},
        // Accepted forms: blanks around, sign, exponent, fraction without integer digits.
        Int16Case{" 7 ", 7}, Int16Case{"\t20\t", 20}, Int16Case{"+3", 3}, Int16Case{"1e2", 100},
        Int16Case{"25E-1", 2}, Int16Case{".5", 0}, Int16Case{"5.", 5}, Int16Case{"-0", 0},
        Int16Case{"0.0000001e7", 1}, Int16Case{"1e-400", 0}, Int16Case{"007", 7},
        // Anything that is not plain decimal text.
        Int16Case{"abc", std::nullopt}, Int16Case{"", std::nullopt}, Int16Case{"   ", std::nullopt},
        Int16Case{"1,5", std::nullopt}, Int16Case{"inf", std::nullopt}, Int16Case{"nan", std::nullopt},
        Int16Case{"0x10", std::nullopt}, Int16Case{"1e", std::nullopt}, Int16Case{".", std::nullopt},
        Int16Case{"-", std::nullopt}, Int16Case{"1 2", std::nullopt}, Int16Case{"--1", std::nullopt},
        Int16Case{"1.2.3", std::nullopt}, Int16Case{"7\n", std::nullopt}, Int16Case{"1_000", std::nullopt},
        // Longer text is refused unread, whatever number it would be.
        Int16Case{kLongestNumber.c_str(), 7}, Int16Case{kLongestNumberInBlanks.c_str(), 7},
        Int16Case{kTooLongNumber.c_str(), std::nullopt}));

struct FloatCase {
    const char* text;
    std::optional<float> expected;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextToFloat32Table : public ::testing::TestWithParam<FloatCase> {};

TEST_P(TextToFloat32Table, ConvertsOrRefuses)
{
    const FloatCase& c = GetParam();
    const auto value = TextToFloat32(c.text);
    if (c.expected) {
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, *c.expected) << '"' << c.text << '"';
    } else {
        EXPECT_FALSE(value.has_value()) << '"' << c.text << "\" gave " << (value ? *value : 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, TextToFloat32Table,
    ::testing::Values(
        FloatCase{"2.5", 2.5f}, FloatCase{"10", 10.0f}, FloatCase{"0.1", 0.1f}, FloatCase{" 1e1 ", 10.0f},
        FloatCase{"-7.25", -7.25f},
        // Correct rounding to float32, ties to even.
        FloatCase{"16777217", 16777216.0f}, FloatCase{"16777219", 16777220.0f},
        // Just above the tie between 1 and the next float: a detour through
        // double would land on the tie and round down to 1.
        FloatCase{"1.000000059604644776257986737988403547205962240695953369140625", 1.00000011920928955078125f},
        FloatCase{"3.4028235e38", std::numeric_limits<float>::max()}, FloatCase{"1e-50", 0.0f},
        FloatCase{"1e39", std::nullopt}, FloatCase{"-1e39", std::nullopt}, FloatCase{"1e99999", std::nullopt},
        FloatCase{"abc", std::nullopt}, FloatCase{"", std::nullopt}, FloatCase{"2,5", std::nullopt},
        FloatCase{"inf", std::nullopt}, FloatCase{"-infinity", std::nullopt}, FloatCase{"nan", std::nullopt},
        FloatCase{"0x1p3", std::nullopt}, FloatCase{kLongestFloat.c_str(), 1.0f},
        FloatCase{kTooLongFloat.c_str(), std::nullopt}));

TEST(SettingConversion, ErrorNamesKeyAndText)
{
    try {
        SettingToInt16("Speed", "fast");
        FAIL() << "no error";
    } catch (const SettingConversionError& e) {
        EXPECT_EQ(e.Key(), "Speed");
        EXPECT_EQ(e.Text(), "fast");
        const std::string what = e.what();
        EXPECT_NE(what.find("Speed"), std::string::npos) << what;
        EXPECT_NE(what.find("\"fast\""), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << "one line: " << what;
    }
    try {
        SettingToFloat32("Diameter", "1e39");
        FAIL() << "no error";
    } catch (const SettingConversionError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Diameter"), std::string::npos) << what;
        EXPECT_NE(what.find("\"1e39\""), std::string::npos) << what;
    }
    EXPECT_THROW(SettingToInt16("Number", "32767.5"), SettingConversionError);
    EXPECT_EQ(SettingToInt16("Number", "3.5"), 4);
    EXPECT_EQ(SettingToFloat32("Diameter", "2.5"), 2.5f);
}

struct QuoteCase {
    std::string text;
    std::string quoted;
};

TEST(SettingConversion, MessagesQuoteAtMostFortyCharacters)
{
    const std::string forty(40, '9');
    const std::string e = "\xC3\xA9";  // é: two bytes, one character
    std::string fortyE;
    for (int n = 0; n < 40; ++n) fortyE += e;
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::vector<QuoteCase> cases{
        {"", "\"\""},
        {"fast", "\"fast\""},
        {forty, '"' + forty + '"'},
        {forty + "1", '"' + forty + ellipsis + '"'},
        {fortyE, '"' + fortyE + '"'},
        {fortyE + e, '"' + fortyE + ellipsis + '"'},  // cut between characters, never inside one
        {forty + std::string(10'000'000, '1'), '"' + forty + ellipsis + '"'},
        // Not UTF-8: stray continuation bytes count at most four to a character.
        {std::string(1000, '\xA0'), '"' + std::string(160, '\xA0') + ellipsis + '"'},
        // Control characters are shown, not sent to the terminal: C0, DEL, C1
        // (in UTF-8, and as stray bytes an 8-bit terminal would act on).
        {"\x1b]0;X\x07\x1b[2J", "\"\\x1b]0;X\\x07\\x1b[2J\""},
        {std::string("a\0b\r\n\t\x7f", 7), "\"a\\x00b\\x0d\\x0a\\x09\\x7f\""},
        {"\xC2\x9B" "2J \xC2\x85 \xC2\xA0 \xC3\xA9", "\"\\x9b" "2J \\x85 \xC2\xA0 \xC3\xA9\""},
        {"\x9b" "2J \x90\xA0", "\"\\x9b" "2J \\x90\xA0\""},
        {std::string(40, '\x1b') + "x", '"' + [] { std::string s; for (int n = 0; n < 40; ++n) s += "\\x1b"; return s; }() + ellipsis + '"'},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(QuotedForMessage(c.text), c.quoted) << c.text.substr(0, 60);

    // A huge stored value keeps the error one short line.
    try {
        SettingToInt16("OverDraw", std::string(1'000'000, '1'));
        FAIL() << "no error";
    } catch (const SettingConversionError& err) {
        const std::string what = err.what();
        EXPECT_LT(what.size(), 150u) << what;
        EXPECT_NE(what.find('"' + std::string(40, '1') + ellipsis + '"'), std::string::npos) << what;
    }
}

// A numeric facet with ',' as the decimal point, as a German locale has.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Restores the C and C++ global locales whatever the test does.
class LocaleGuard {
public:
    LocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard()
    {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }

private:
    std::locale cpp_;
    std::string c_;
};

void ExpectPointIsTheSeparator()
{
    EXPECT_EQ(TextToInt16("2.5"), std::optional<std::int16_t>(2));
    EXPECT_EQ(TextToInt16("3.5"), std::optional<std::int16_t>(4));
    EXPECT_EQ(TextToFloat32("2.5"), std::optional<float>(2.5f));
    EXPECT_EQ(TextToInt16("2,5"), std::nullopt);
    EXPECT_EQ(TextToInt16("1.000"), std::optional<std::int16_t>(1));
}

TEST(SettingConversion, SameUnderACommaDecimalCppLocale)
{
    LocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectPointIsTheSeparator();
}

TEST(SettingConversion, SameUnderAGermanCLocale)
{
    LocaleGuard guard;
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    bool set = false;
    for (const char* name : names) set = set || std::setlocale(LC_ALL, name) != nullptr;
    if (!set || std::localeconv()->decimal_point[0] != ',') GTEST_SKIP() << "no German locale installed";
    ExpectPointIsTheSeparator();
}

}  // namespace
}  // namespace pellex::test
