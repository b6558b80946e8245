#include "settings/IniFileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pellex {

namespace fs = std::filesystem;

namespace {

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

enum class LineKind { Blank, Section, Entry, Invalid };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section name or key
    std::string_view value;  // entry value
};

ParsedLine Parse(std::string_view line)
{
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') return {};
    if (t.front() == '[') {
        if (t.back() != ']') return {LineKind::Invalid, {}, {}};
        return {LineKind::Section, TrimBlanks(t.substr(1, t.size() - 2)), {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0) return {LineKind::Invalid, {}, {}};
    const std::string_view key = TrimBlanks(t.substr(0, eq));
    if (key.empty()) return {LineKind::Invalid, {}, {}};
    std::string_view value = TrimBlanks(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return {LineKind::Entry, key, value};
}

// Blanks around a value would be trimmed when it is read back, and a value in
// quotes would lose them: such texts are written in an extra pair of quotes.
std::string EntryLine(const std::string& key, const std::string& text)
{
    const bool blankEdge = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                             text.back() == '\t');
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return key + "=" + (blankEdge || quoted ? "\"" + text + "\"" : text);
}

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::vector<std::string> ReadLines(const fs::path& file)
{
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return {};  // a first run: an empty store
    if (ec || status.type() != fs::file_type::regular) {
        throw StoreError("cannot read the settings file " + file.string() + ": " +
                         (ec ? ec.message() : std::string("not a regular file")));
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StoreError("cannot read the settings file " + file.string() + ": " + ErrnoText(errno));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in.bad()) throw StoreError("cannot read the settings file " + file.string());
    return lines;
}

void Validate(const std::vector<std::string>& lines, const fs::path& file)
{
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].find('\0') != std::string::npos || Parse(lines[n]).kind == LineKind::Invalid) {
            throw StoreError("the settings file " + file.string() + " is not a valid INI file (line " +
                             std::to_string(n + 1) + ")");
        }
    }
}

// Writes all of text to fd; false on any error.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces file with text: a temporary file beside it, flushed to disk, then
// renamed over it, so readers and crashes see the old or the new file whole.
void ReplaceAtomically(const fs::path& file, const std::string& text)
{
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw StoreError("cannot create the folder " + dir.string() + ": " + ec.message());

    std::string tmpl = (dir / (file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) throw StoreError("cannot write the settings file " + file.string() + ": " + ErrnoText(errno));
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErr = errno;
    if (::close(fd) != 0 || !written || ::rename(tmpl.c_str(), file.c_str()) != 0) {
        const int err = written ? errno : writeErr;
        ::unlink(tmpl.c_str());
        throw StoreError("cannot write the settings file " + file.string() + ": " + ErrnoText(err));
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

IniFileStore::IniFileStore(fs::path file, std::string section) : file_(std::move(file)), section_(std::move(section))
{
    lines_ = ReadLines(file_);
    Validate(lines_, file_);
}

fs::path IniFileStore::DefaultPath()
{
    fs::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        base = fs::path(HomeFolder()) / ".config";
    }
    return base / kAppName / (std::string(kAppName) + ".ini");
}

std::optional<std::string> IniFileStore::Get(const std::string& key) const
{
    std::optional<std::string> found;
    bool inSection = false;
    for (const auto& line : lines_) {
        const ParsedLine p = Parse(line);
        if (p.kind == LineKind::Section) inSection = p.name == section_;
        else if (p.kind == LineKind::Entry && inSection && p.name == key) found = std::string(p.value);
    }
    return found;  // the last of repeated keys wins
}

std::vector<std::pair<std::string, std::string>> IniFileStore::Entries() const
{
    std::vector<std::pair<std::string, std::string>> entries;
    bool inSection = false;
    for (const auto& line : lines_) {
        const ParsedLine p = Parse(line);
        if (p.kind == LineKind::Section) inSection = p.name == section_;
        else if (p.kind == LineKind::Entry && inSection) entries.emplace_back(p.name, p.value);
    }
    return entries;
}

void IniFileStore::Set(const std::string& key, const std::string& text)
{
    // A line break or a NUL would make the file unreadable for every later run.
    const std::string_view breaking("\r\n\0", 3);
    if (text.find_first_of(breaking) != std::string::npos || key.find_first_of(breaking) != std::string::npos ||
        key.find_first_of("=[]") != std::string::npos) {
        throw StoreError("the setting \"" + key + "\" cannot be stored: its text holds a line break or a NUL");
    }
    // Another program (the dialog, an editor) may have changed the file since
    // it was read: start from what is on disk now.
    fs::path target = file_;
    std::error_code ec;
    if (fs::is_symlink(file_, ec)) target = fs::weakly_canonical(file_, ec);  // keep a linked dotfile a link
    std::vector<std::string> lines = ReadLines(target);
    Validate(lines, target);

    const std::string entry = EntryLine(key, text);
    bool inSection = false;
    std::optional<std::size_t> sectionEnd;  // one past the last line of our section
    std::optional<std::size_t> lastMatch;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const ParsedLine p = Parse(lines[n]);
        if (p.kind == LineKind::Section) {
            inSection = p.name == section_;
            if (inSection) sectionEnd = n + 1;
        } else if (inSection) {
            if (p.kind == LineKind::Entry) {
                sectionEnd = n + 1;
                if (p.name == key) lastMatch = n;
            }
        }
    }
    if (lastMatch) {
        lines[*lastMatch] = entry;
    } else if (sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
    } else {
        if (!lines.empty() && !TrimBlanks(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section_ + "]");
        lines.push_back(entry);
    }
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    ReplaceAtomically(target, out);
    lines_ = std::move(lines);
}

}  // namespace pellex
