/*
 * Checks and clamps the text of the settings dialog's number boxes and words the complaint about a
 * bad one.
 */
#include "settings/DialogBoxes.h"

#include "settings/Conversions.h"

namespace pellex {

std::optional<int> NumberBoxValue(std::string_view text)
{
    const auto value = TextToInt16(text);
    if (!value) return std::nullopt;
    return *value;
}

std::string ClampedBoxText(const NumberBox& box, std::string_view text)
{
    // Text that is no number counts as the lowest value and so comes back unchanged; check it with
    // NumberBoxValue first.
    const int value = NumberBoxValue(text).value_or(box.lowest);
    if (value < box.lowest) return std::to_string(box.lowest);
    if (value > box.highest) return std::to_string(box.highest);
    // The range test sees the rounded value, so with a lowest of 1 "0.6" stays as typed while
    // "0.5" becomes "1".
    return std::string(text);
}

std::string NotANumberComplaint(std::string_view caption, std::string_view text)
{
    return "The box \"" + std::string(caption) + "\" holds " + QuotedForMessage(text) + ", " +
           std::string(kNotANumberInRange) + ".";
}

}  // namespace pellex
