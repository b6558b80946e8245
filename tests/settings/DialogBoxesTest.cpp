/*
 * Checks how dialog box texts are clamped to a box's range and how a text that is no number is
 * reported. Boxes are looked up by key in kNumberBoxes, so the expected limits are those of the
 * real table.
 */
#include "settings/DialogBoxes.h"

#include <gtest/gtest.h>

namespace pellex {
namespace {

const NumberBox& Box(std::string_view key)
{
    for (const NumberBox& b : kNumberBoxes) {
        if (b.key == key) return b;
    }
    throw std::logic_error("no such box");
}

TEST(DialogBoxesTest, ClampsToTheBoxRangeAndKeepsTextInside)
{
    // The number is judged after rounding, but a text that passes is stored as typed: "200.5"
    // stays, as the tie goes to 200, while "200.51" gives 201 and becomes "200".
    struct Case {
        std::string_view key, text, stored;
    } cases[] = {
        {"Speed", "5000", "200"},     {"Speed", "200", "200"},    {"Speed", "0", "1"},
        {"Speed", "-3", "1"},         {"Speed", "2.5", "2.5"},    {"Speed", " 7 ", " 7 "},
        {"Speed", "200.5", "200.5"},  {"Speed", "200.51", "200"}, {"LineWidth", "501", "500"},
        {"Diameter", "500", "500"},   {"Number", "21", "20"},     {"Number", "0.4", "1"},
        {"RStep", "-1", "0"},         {"GStep", "5001", "5000"},  {"BStep", "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampedBoxText(Box(c.key), c.text), c.stored) << c.key << "=" << c.text;
    }
}

TEST(DialogBoxesTest, ComplaintQuotesTheTextShortened)
{
    EXPECT_EQ(NotANumberComplaint("Speed", "fast"),
              "The box \"Speed\" holds \"fast\", which is not a number from -32768 to 32767.");
    // Fifty nines are cut to forty plus an ellipsis.
    EXPECT_EQ(NotANumberComplaint("Width", std::string(50, '9')),
              "The box \"Width\" holds \"" + std::string(40, '9') + "…\", which is not a number from -32768 to 32767.");
    EXPECT_FALSE(NumberBoxValue("32768"));
    EXPECT_FALSE(NumberBoxValue("1e9"));
    EXPECT_EQ(NumberBoxValue("-32768.4"), -32768);
}

}  // namespace
}  // namespace pellex
