#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellex {

// The text of an INI file as lines, with the way it was written: a file is
// written back in its own line-end style and keeps its byte-order mark, so
// that an edit of one key does not rewrite a user's file in another style.
struct IniText {
    std::vector<std::string> lines;  // without line ends
    bool byteOrderMark = false;      // a UTF-8 byte-order mark began the text
    std::string lineEnd = "\n";      // the first line end found: "\n", "\r\n" or "\r"
};

// Splits bytes into lines at CR, LF or CRLF, after an optional UTF-8
// byte-order mark. Every line must be blank, a comment (';' or '#'), a
// [section] or a key=value entry, and hold no NUL.
IniText ParseIniText(std::string_view bytes);
// The first line (counted from 1) that is not valid INI, or nothing.
std::optional<std::size_t> FirstInvalidLine(const IniText& text);

// The bytes of text: its mark, then every line with its line end.
std::string FormatIniText(const IniText& text);

// The value of key in section; the last of repeated keys wins.
std::optional<std::string> FindIniValue(const IniText& text, std::string_view section, std::string_view key);
// Every key of section with its value, in file order.
std::vector<std::pair<std::string, std::string>> IniEntries(const IniText& text, std::string_view section);
// Whether key=value can be written as one entry that reads back the same:
// a key without blanks at its edges, not starting a comment and holding no
// '=', '[', ']', line break or NUL; a value without line break or NUL.
bool IsStorableEntry(std::string_view key, std::string_view value);
// Replaces the last entry of key in section, or adds it at the end of the
// section (a new section at the end of the text when there is none). The
// entry must be storable.
void SetIniValue(IniText& text, std::string_view section, std::string_view key, std::string_view value);

}  // namespace pellex
