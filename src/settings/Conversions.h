#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "system/QuotedText.h"

namespace pellex {

// A stored setting whose text is not a number, or whose number does not fit.
class SettingConversionError : public std::runtime_error {
public:
    SettingConversionError(std::string key, std::string text, const std::string& why);
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }

private:
    std::string key_;
    std::string text_;
};

// Reads decimal text the same way in every locale: '.' as the decimal
// separator, an optional sign and exponent, blanks around the number.
// Nothing else: no thousands separators, no "inf" or "nan", no hex.
//
// Number text longer than this (blanks around it aside) is refused before
// any conversion work: no setting needs it, and a hand-edited value of a
// million digits must not cost seconds.
constexpr std::size_t kMaxNumberTextLength = 64;

// Text to a signed 16-bit integer, rounded half to even; nothing when the
// text is not a number or its rounded value lies outside -32768..32767.
std::optional<std::int16_t> TextToInt16(std::string_view text);
// Text to float32 (correctly rounded); nothing when it is not a number or
// lies beyond the float32 range.
std::optional<float> TextToFloat32(std::string_view text);

// The same conversions for a stored key; failures throw
// SettingConversionError naming the key and the text.
std::int16_t SettingToInt16(std::string_view key, std::string_view text);
float SettingToFloat32(std::string_view key, std::string_view text);

}  // namespace pellex
