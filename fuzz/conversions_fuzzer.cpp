// Any text as a stored number: no crash, no undefined behaviour, results that
// agree with each other, and messages that stay one short line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/Conversions.h"

namespace {

// A message quotes one value: at most 40 characters of 4 bytes, each byte
// escaped as \xHH at worst, around a sentence.
constexpr std::size_t kLongestMessage = 1000;

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pellex;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto whole = TextToInt16(text);
    const auto real = TextToFloat32(text);
    if (real) Check(std::isfinite(*real));
    if (whole) {
        // The same text as float32 lies within half a unit of its rounding.
        Check(real.has_value());
        Check(std::fabs(static_cast<double>(*real) - *whole) <= 0.5);
    }

    // The quote stays one short line (at most 40 characters of 4 bytes, each
    // byte escaped as \xHH at worst) and lets no control character through.
    const std::string quoted = QuotedForMessage(text);
    Check(quoted.size() <= 2 + 40 * 4 * 4 + 3);
    Check(quoted.front() == '"' && quoted.back() == '"');
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const auto byte = static_cast<unsigned char>(quoted[i]);
        Check(byte >= 0x20 && byte != 0x7F);
        // C1 controls as UTF-8: U+0080..U+009F.
        if (byte == 0xC2 && i + 1 < quoted.size()) {
            const auto next = static_cast<unsigned char>(quoted[i + 1]);
            Check(next < 0x80 || next > 0x9F);
        }
    }
    // A short text with nothing to escape is quoted as it is.
    const bool plain = std::none_of(text.begin(), text.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
    });
    if (plain && text.size() <= 40) Check(quoted == "\"" + std::string(text) + "\"");

    try {
        Check(SettingToInt16("Speed", text) == *whole);
    } catch (const SettingConversionError& e) {
        Check(!whole && std::string_view(e.what()).size() < kLongestMessage);
    }
    try {
        Check(SettingToFloat32("Diameter", text) == *real);
    } catch (const SettingConversionError& e) {
        Check(!real && std::string_view(e.what()).size() < kLongestMessage);
    }
    return 0;
}
