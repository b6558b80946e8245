#include "settings/Conversions.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdlib>
#include <type_traits>
#endif

namespace pellex {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Trimmed text that may be a number: short enough to be worth converting.
std::optional<std::string_view> NumberText(std::string_view text)
{
    const std::string_view t = Trim(text);
    if (t.size() > kMaxNumberTextLength) return std::nullopt;
    return t;
}

// Accepts only [+-]digits[.digits][(e|E)[+-]digits] with at least one digit
// in the mantissa, so that from_chars never sees "inf", "nan" or hex.
bool IsDecimalSyntax(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

// Splits off a leading '+', which from_chars does not take.
std::string_view Unsigned(std::string_view t, bool& negative)
{
    negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    return t;
}

// Unsigned decimal text split into its significant digits (no leading
// zeros; empty for zero) and the number of them before the decimal point
// once the exponent is applied (saturated), so that 0.04 has -1, 2.5 has 1.
struct DecimalParts {
    std::string digits;
    long long intDigits = 0;
};

DecimalParts Decompose(std::string_view u)
{
    DecimalParts parts;
    long long pointAt = 0;  // digits before the point, before the exponent
    bool seenPoint = false;
    std::size_t k = 0;
    for (; k < u.size() && u[k] != 'e' && u[k] != 'E'; ++k) {
        if (u[k] == '.') {
            seenPoint = true;
        } else {
            parts.digits += u[k];
            if (!seenPoint) ++pointAt;
        }
    }
    long long exponent = 0;
    if (k < u.size()) {
        ++k;
        bool negativeExp = false;
        if (u[k] == '+' || u[k] == '-') negativeExp = u[k++] == '-';
        for (; k < u.size(); ++k) exponent = std::min<long long>(exponent * 10 + (u[k] - '0'), 1000000000LL);
        if (negativeExp) exponent = -exponent;
    }
    const std::size_t lead = parts.digits.find_first_not_of('0');
    if (lead == std::string::npos) return {};
    parts.digits.erase(0, lead);
    parts.intDigits = pointAt - static_cast<long long>(lead) + exponent;
    return parts;
}

template <typename T>
std::optional<T> ParseAs(std::string_view text)
{
    const auto t = NumberText(text);
    if (!t || !IsDecimalSyntax(*t)) return std::nullopt;
    bool negative = false;
    const std::string_view digits = Unsigned(*t, negative);
    T value{};
#if defined(__EMSCRIPTEN__)
    // The web build's C++ library has no from_chars for floating point; its C
    // library's strtof also rounds correctly, and the locale there is always
    // "C". Out of range it gives the huge value or the rounded tiny one.
    static_assert(std::is_same_v<T, float>);
    const std::string copy(digits);
    char* stop = nullptr;
    errno = 0;
    value = std::strtof(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return std::nullopt;
    if (errno == ERANGE && Decompose(digits).intDigits > 0) return std::nullopt;
#else
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::general);
    if (end != digits.data() + digits.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // A tiny number reads as zero; a huge one does not convert.
        if (Decompose(digits).intDigits > 0) return std::nullopt;
        value = T(0);
    } else if (ec != std::errc{}) {
        return std::nullopt;
    }
#endif
    return negative ? -value : value;
}

}  // namespace

SettingConversionError::SettingConversionError(std::string key, std::string text, const std::string& why)
    : std::runtime_error("PellexSaver: the stored setting " + QuotedForMessage(key) + " holds " + QuotedForMessage(text) +
                         ", " + why),
      key_(std::move(key)),
      text_(std::move(text))
{
}

std::optional<std::int16_t> TextToInt16(std::string_view text)
{
    // Rounds the decimal text itself: going through a double first would turn
    // "2.50000000000000000001" into the tie 2.5 and then round it down.
    const auto t = NumberText(text);
    if (!t || !IsDecimalSyntax(*t)) return std::nullopt;
    bool negative = false;
    const std::string_view u = Unsigned(*t, negative);

    const DecimalParts parts = Decompose(u);
    const std::string& digits = parts.digits;
    const long long intDigits = parts.intDigits;
    if (intDigits > 5) return std::nullopt;  // 100000 or more

    // Integer part, then the first dropped digit and whether any later digit is not zero.
    long value = 0;
    for (long long n = 0; n < intDigits; ++n) {
        value = value * 10 + (n < static_cast<long long>(digits.size()) ? digits[n] - '0' : 0);
    }
    int dropped = 0;  // below 0.1 (intDigits < 0) the first dropped digit is a 0
    bool restNonZero = false;
    if (intDigits >= 0 && intDigits < static_cast<long long>(digits.size())) {
        const auto first = static_cast<std::size_t>(intDigits);
        dropped = digits[first] - '0';
        restNonZero = digits.find_first_not_of('0', first + 1) != std::string::npos;
    }
    if (dropped > 5 || (dropped == 5 && (restNonZero || value % 2 != 0))) ++value;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::optional<float> TextToFloat32(std::string_view text)
{
    const auto value = ParseAs<float>(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::int16_t SettingToInt16(std::string_view key, std::string_view text)
{
    const auto value = TextToInt16(text);
    if (!value) {
        throw SettingConversionError(std::string(key), std::string(text),
                                     "which is not a whole number from -32768 to 32767");
    }
    return *value;
}

float SettingToFloat32(std::string_view key, std::string_view text)
{
    const auto value = TextToFloat32(text);
    if (!value) {
        throw SettingConversionError(std::string(key), std::string(text),
                                     "which is not a number in the float32 range");
    }
    return *value;
}

}  // namespace pellex
