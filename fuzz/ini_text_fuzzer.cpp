// Any bytes as a settings file: a file that reads is written back to the same
// lines in its own style, and setting a key in it keeps it readable and
// reads back the value set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/IniText.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pellex;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniText text = ParseIniText(bytes);
    if (FirstInvalidLine(text)) return 0;

    const IniText again = ParseIniText(FormatIniText(text));
    Check(again.lines == text.lines && again.byteOrderMark == text.byteOrderMark);
    Check(text.lines.empty() || again.lineEnd == text.lineEnd);

    // One of the file's own keys, or a new one, set to the text's last line.
    const auto entries = IniEntries(text, "Setting");
    const std::string key = entries.empty() ? "Speed" : entries[size % entries.size()].first;
    const std::string value = text.lines.empty() ? std::string() : text.lines.back();
    if (!IsStorableEntry(key, value)) return 0;
    SetIniValue(text, "Setting", key, value);
    const IniText written = ParseIniText(FormatIniText(text));
    Check(!FirstInvalidLine(written));
    Check(FindIniValue(written, "Setting", key) == value);
    Check(IniEntries(written, "Setting").size() == entries.size() + (FindIniValue(ParseIniText(bytes), "Setting", key) ? 0 : 1));
    return 0;
}
