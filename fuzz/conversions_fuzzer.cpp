// Any text as a stored number: no crash, no undefined behaviour, results that
// agree with each other, and messages that stay one short line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/Conversions.h"

namespace {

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

    // The quote keeps a prefix of the text, at most 40 characters of 4 bytes.
    const std::string quoted = QuotedForMessage(text);
    Check(quoted.size() <= 2 + 160 + 3);
    Check(quoted.front() == '"' && quoted.back() == '"');
    const std::string_view inner = std::string_view(quoted).substr(1, quoted.size() - 2);
    if (inner != text) {
        constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
        Check(inner.ends_with(kEllipsis));
        const std::string_view prefix = inner.substr(0, inner.size() - kEllipsis.size());
        Check(prefix.size() < text.size() && text.starts_with(prefix));
    }

    try {
        Check(SettingToInt16("Speed", text) == *whole);
    } catch (const SettingConversionError& e) {
        Check(!whole && std::string_view(e.what()).size() < 400);
    }
    try {
        Check(SettingToFloat32("Diameter", text) == *real);
    } catch (const SettingConversionError& e) {
        Check(!real && std::string_view(e.what()).size() < 400);
    }
    return 0;
}
