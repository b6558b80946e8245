#include "app/XScreenSaverEntry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "system/AtomicFile.h"

namespace pellex {

namespace fs = std::filesystem;

namespace {

// The file's lines, each with its own line end (the last may have none).
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view WithoutLineEnd(std::string_view line)
{
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// A resource's value goes on over the next line after a backslash.
bool Continues(std::string_view line) { return WithoutLineEnd(line).ends_with('\\'); }

// The index of the line that starts `resource` ("programs:"), blanks before it allowed.
std::optional<std::size_t> ResourceLine(const std::vector<std::string_view>& lines, std::string_view resource)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t start = lines[i].find_first_not_of(" \t");
        if (start != std::string_view::npos && lines[i].substr(start).starts_with(resource)) return i;
    }
    return std::nullopt;
}

// The last line of the resource that starts at `first`.
std::size_t LastLineOf(const std::vector<std::string_view>& lines, std::size_t first)
{
    std::size_t last = first;
    while (last + 1 < lines.size() && Continues(lines[last])) ++last;
    return last;
}

// One entry as XScreenSaver's settings tool writes them; `more` when
// another entry follows it.
std::string EntryLine(bool more, std::string_view lineEnd)
{
    return "\t\t\t\t" + std::string(kXScreenSaverCommand) + "\t\t\t\t    \\n" + (more ? "\\" : "") +
           std::string(lineEnd);
}

bool NamesTheHack(std::string_view entries)
{
    // The command's first word, with or without a folder; "-" (disabled),
    // "GL:" and a "label" may stand before it.
    static const std::regex hack(R"((^|[\s"/])pellexsaver(\s|\\|$))");
    return std::regex_search(entries.begin(), entries.end(), hack);
}

std::optional<std::string> ReadWhole(const fs::path& file, std::string& problem)
{
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) problem = "cannot read " + file.string();
    return text.str();
}

fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return {};
}

}  // namespace

std::optional<std::string> WithXScreenSaverEntry(std::string_view file, std::string_view defaultPrograms)
{
    const std::vector<std::string_view> lines = Lines(file);
    const std::string_view lineEnd = !lines.empty() && lines[0].ends_with("\r\n") ? "\r\n" : "\n";
    const std::optional<std::size_t> first = ResourceLine(lines, "programs:");
    std::string out;
    if (!first) {
        // No list of its own: XScreenSaver shows its default list, which the
        // new list keeps after the hack.
        out = file;
        if (!out.empty() && !out.ends_with('\n')) out += lineEnd;
        out += "programs:\t\\" + std::string(lineEnd) + EntryLine(!defaultPrograms.empty(), lineEnd);
        out += defaultPrograms;
        if (!out.ends_with('\n')) out += lineEnd;
        return out;
    }
    const std::size_t last = LastLineOf(lines, *first);
    std::string entries;
    for (std::size_t i = *first; i <= last; ++i) entries += lines[i];
    const std::string_view head = lines[*first];
    const std::size_t colon = head.find("programs:") + std::string_view("programs:").size();
    if (NamesTheHack(entries.substr(colon))) return std::nullopt;

    for (std::size_t i = 0; i < *first; ++i) out += lines[i];
    if (Continues(head)) {
        out += head;
        out += EntryLine(true, lineEnd);
    } else {
        // The whole list on the resource's own line: the hack goes first and
        // the old value follows on a line of its own.
        const std::string_view value = WithoutLineEnd(head.substr(colon));
        const bool more = value.find_first_not_of(" \t") != std::string_view::npos;
        out += std::string(head.substr(0, colon)) + "\t\\" + std::string(lineEnd) + EntryLine(more, lineEnd);
        if (more) out += std::string(value) + std::string(lineEnd);
    }
    for (std::size_t i = *first + 1; i < lines.size(); ++i) out += lines[i];
    return out;
}

std::string DefaultProgramLines(std::string_view appDefaults)
{
    const std::vector<std::string_view> lines = Lines(appDefaults);
    const std::optional<std::size_t> first = ResourceLine(lines, "*programs:");
    if (!first || !Continues(lines[*first])) return {};
    std::string out;
    for (std::size_t i = *first + 1; i <= LastLineOf(lines, *first); ++i) out += lines[i];
    return out;
}

int AddToXScreenSaver()
{
    const fs::path home = HomeFolder();
    if (home.empty()) {
        std::fprintf(stderr, "pellexsaver: no home folder to find .xscreensaver in\n");
        return 1;
    }
    // A link (to a folder of dotfiles, say) stays a link: its file changes.
    fs::path file;
    try {
        file = WriteTarget(home / ".xscreensaver");
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "pellexsaver: %s/.xscreensaver: %s\n", home.c_str(), e.code().message().c_str());
        return 1;
    }
    std::string problem;
    const std::optional<std::string> text = ReadWhole(file, problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "pellexsaver: %s\n", problem.c_str());
        return 1;
    }
    std::string defaults;
    if (!text || ResourceLine(Lines(*text), "programs:") == std::nullopt) {
        std::string ignored;
        defaults = DefaultProgramLines(ReadWhole("/etc/X11/app-defaults/XScreenSaver", ignored).value_or(""));
    }
    const std::optional<std::string> updated = WithXScreenSaverEntry(text.value_or(""), defaults);
    if (!updated) {
        std::printf("pellexsaver: %s lists pellexsaver already\n", file.c_str());
        return 0;
    }
    try {
        AtomicFile out(file, 0644);
        out.Write(updated->data(), updated->size());
        out.Commit();
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "pellexsaver: cannot write %s: %s\n", file.c_str(), e.code().message().c_str());
        return 1;
    }
    std::printf("pellexsaver: added \"%s\" to the programs of %s\n", std::string(kXScreenSaverCommand).c_str(),
                file.c_str());
    return 0;
}

}  // namespace pellex
