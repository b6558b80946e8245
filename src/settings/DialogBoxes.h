#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/TickBound.h"

namespace pellex {

// The settings dialog's number boxes, shared with every other place that
// takes the same entries (the web page), so that they clamp alike and
// complain in the same words.
struct NumberBox {
    std::string_view key;
    std::string_view caption;  // as the user sees it, for messages
    int lowest;                // the range; outside it the text becomes the bound
    int highest;
    int listLast;              // the drop-down list offers 1..listLast
};

constexpr std::array<NumberBox, 7> kNumberBoxes{{
    {"LineWidth", "Width", 1, kMaxStoredLineWidth, 100},
    {"Speed", "Speed", 1, kMaxStoredSpeed, 100},
    {"Diameter", "Diameter", 1, static_cast<int>(kMaxStoredDiameter), 100},
    {"Number", "Number", 1, kMaxStoredNumber, 20},
    {"RStep", "Manual Setting (red)", 0, 5000, 20},
    {"GStep", "Manual Setting (green)", 0, 5000, 20},
    {"BStep", "Manual Setting (blue)", 0, 5000, 20},
}};

// What a box's text must be.
constexpr std::string_view kNotANumberInRange = "which is not a number from -32768 to 32767";

// The box's value, or nothing when its text is not a number.
std::optional<int> NumberBoxValue(std::string_view text);
// The text stored for a box whose text is a number: as typed inside the
// range ("2.5" stays "2.5"), else the bound it passed.
std::string ClampedBoxText(const NumberBox& box, std::string_view text);
// The line that says a box's text is not a number.
std::string NotANumberComplaint(std::string_view caption, std::string_view text);

}  // namespace pellex
