/*
 * Keeps an INI text as its raw lines and answers questions by parsing those lines again on each
 * call, so an edit shows in the next lookup with no cache to refresh. ParseIniText only splits
 * bytes and accepts bad lines; a caller has to ask FirstInvalidLine before relying on the result,
 * because lookups and edits pass over invalid lines silently. Edits replace or insert whole lines,
 * and FormatIniText joins them again, which leaves the spacing, comments and quotes of other lines
 * alone.
 */
#include "settings/IniText.h"

namespace pellex {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
}

enum class LineKind { Blank, Section, Entry, Invalid };

// The views point into the line that was parsed, so they hold only until that string changes or
// goes away.
struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section name or key
    std::string_view value;  // entry value
};

ParsedLine Parse(std::string_view line)
{
    // Tested before comments are recognised, so a NUL makes even a comment line invalid.
    if (line.find('\0') != std::string_view::npos) return {LineKind::Invalid, {}, {}};
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') return {};
    if (t.front() == '[') {
        // A lone "[" fails here too, which guarantees the two characters that the size() - 2 below
        // takes off.
        if (t.back() != ']') return {LineKind::Invalid, {}, {}};
        return {LineKind::Section, TrimBlanks(t.substr(1, t.size() - 2)), {}};
    }
    // The first '=' splits the line, so a value may hold more of them: a=b=c is key a with value
    // b=c.
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0) return {LineKind::Invalid, {}, {}};
    const std::string_view key = TrimBlanks(t.substr(0, eq));
    if (key.empty()) return {LineKind::Invalid, {}, {}};
    std::string_view value = TrimBlanks(t.substr(eq + 1));
    // One pair of quotes comes off, after the trimming, so blanks inside it survive. The size
    // check keeps a single quote character from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return {LineKind::Entry, key, value};
}

// Blanks around a value would be trimmed when it is read back, and a value in
// quotes would lose them: such texts are written in an extra pair of quotes.
std::string EntryLine(std::string_view key, std::string_view value)
{
    // Must mirror what Parse strips: the value "a" with its quotes is written as k=""a"", and
    // Parse removes the outer pair only.
    const bool blankEdge = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    std::string line(key);
    line += '=';
    if (blankEdge || quoted) {
        line += '"';
        line += value;
        line += '"';
    } else {
        line += value;
    }
    return line;
}

// Calls visit(parsed line, index) for every entry of section.
template <typename Visit>
void ForEachEntry(const IniText& text, std::string_view section, Visit visit)
{
    // Entries above the first header belong to no section, and a header that occurs again resumes
    // its section.
    bool inSection = false;
    for (std::size_t n = 0; n < text.lines.size(); ++n) {
        const ParsedLine p = Parse(text.lines[n]);
        if (p.kind == LineKind::Section) inSection = p.name == section;
        else if (p.kind == LineKind::Entry && inSection) visit(p, n);
    }
}

}  // namespace

IniText ParseIniText(std::string_view bytes)
{
    IniText text;
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.byteOrderMark = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    bool styleSeen = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            text.lines.emplace_back(bytes);  // a last line without its line end
            break;
        }
        // CRLF has to count as one line end; taken as two, it would add an empty line after each
        // real one.
        const std::size_t endSize = bytes.substr(end, 2) == "\r\n" ? 2 : 1;
        if (!styleSeen) {
            text.lineEnd = std::string(bytes.substr(end, endSize));
            styleSeen = true;
        }
        text.lines.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(end + endSize);
    }
    return text;
}

std::optional<std::size_t> FirstInvalidLine(const IniText& text)
{
    for (std::size_t n = 0; n < text.lines.size(); ++n) {
        if (Parse(text.lines[n]).kind == LineKind::Invalid) return n + 1;
    }
    return std::nullopt;
}

// A last line that had no line end gains one, and a file of mixed line ends comes out in the first
// style found: a CRLF b LF is written with CRLF twice.
std::string FormatIniText(const IniText& text)
{
    std::string bytes = text.byteOrderMark ? std::string(kByteOrderMark) : std::string();
    for (const auto& line : text.lines) {
        bytes += line;
        bytes += text.lineEnd;
    }
    return bytes;
}

std::optional<std::string> FindIniValue(const IniText& text, std::string_view section, std::string_view key)
{
    std::optional<std::string> found;
    ForEachEntry(text, section, [&](const ParsedLine& p, std::size_t) {
        if (p.name == key) found = std::string(p.value);
    });
    return found;
}

std::vector<std::pair<std::string, std::string>> IniEntries(const IniText& text, std::string_view section)
{
    std::vector<std::pair<std::string, std::string>> entries;
    ForEachEntry(text, section, [&](const ParsedLine& p, std::size_t) { entries.emplace_back(p.name, p.value); });
    return entries;
}

bool IsStorableEntry(std::string_view key, std::string_view value)
{
    // The explicit length keeps the NUL in the set; built from the literal alone, the view would
    // stop before it.
    const std::string_view breaking("\r\n\0", 3);
    if (value.find_first_of(breaking) != std::string_view::npos) return false;
    // A key a=b with value c would read back as key a with value b=c, and one starting with '['
    // would be taken for a header.
    return !key.empty() && TrimBlanks(key) == key && key.front() != ';' && key.front() != '#' &&
           key.find_first_of(breaking) == std::string_view::npos && key.find_first_of("=[]") == std::string_view::npos;
}

void SetIniValue(IniText& text, std::string_view section, std::string_view key, std::string_view value)
{
    // Moves only past the header and entries, not past blank or comment lines. With [Setting],
    // Speed=20, an empty line and [Other], it ends at 2, so a new key lands above the empty line
    // rather than against the next header.
    std::optional<std::size_t> sectionEnd;  // one past the last line of the section
    std::optional<std::size_t> lastMatch;
    bool inSection = false;
    for (std::size_t n = 0; n < text.lines.size(); ++n) {
        const ParsedLine p = Parse(text.lines[n]);
        if (p.kind == LineKind::Section) {
            inSection = p.name == section;
            if (inSection) sectionEnd = n + 1;
        } else if (inSection && p.kind == LineKind::Entry) {
            sectionEnd = n + 1;
            if (p.name == key) lastMatch = n;
        }
    }
    std::vector<std::string>& lines = text.lines;
    const std::string entry = EntryLine(key, value);
    if (lastMatch) {
        // Earlier duplicates stay as they are; FindIniValue takes the last one, so the new value
        // is what gets read.
        lines[*lastMatch] = entry;
    } else if (sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
    } else {
        // Sets the new section off with one empty line, unless the text is empty or already ends
        // in a blank line.
        if (!lines.empty() && !TrimBlanks(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
}

}  // namespace pellex
