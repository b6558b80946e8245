#include "settings/IniFileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "system/AtomicFile.h"
#include "system/QuotedText.h"

namespace pellex {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

IniText ReadText(const fs::path& file)
{
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return {};  // a first run: an empty store
    if (ec || status.type() != fs::file_type::regular) {
        throw StoreError("cannot read the settings file " + file.string() + ": " +
                         (ec ? ec.message() : std::string("not a regular file")));
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw StoreError("cannot read the settings file " + file.string() + ": " + ErrnoText(errno));
    // A real store is a few hundred bytes: a huge file (or one that keeps
    // growing) is refused before it costs time and memory, and so never
    // keeps a stop signal waiting.
    const auto tooLarge = [&] {
        ::close(fd);
        return StoreError("the settings file " + file.string() + " is larger than the limit of " +
                          std::to_string(IniFileStore::kMaxFileBytes / 1024 / 1024) + " MiB");
    };
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(IniFileStore::kMaxFileBytes)) throw tooLarge();
    std::string bytes;
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw StoreError("cannot read the settings file " + file.string() + ": " + ErrnoText(error));
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > IniFileStore::kMaxFileBytes) throw tooLarge();
    }
    ::close(fd);
    IniText text = ParseIniText(bytes);
    if (const auto line = FirstInvalidLine(text)) {
        throw StoreError("the settings file " + file.string() + " is not a valid INI file (line " +
                         std::to_string(*line) + ")");
    }
    return text;
}

// Replaces file with text whole: readers and crashes see the old or the new
// file, never a part of one.
void ReplaceAtomically(const fs::path& file, const std::string& text)
{
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw StoreError("cannot create the folder " + dir.string() + ": " + ec.message());
    RemoveStaleTemporaries(file);
    try {
        AtomicFile replacement(file, 0600);  // a new store is the user's alone
        replacement.Write(text.data(), text.size());
        replacement.Commit();
    } catch (const std::system_error& e) {
        throw StoreError("cannot write the settings file " + file.string() + ": " + ErrnoText(e.code().value()));
    }
}

// An absolute HOME, else the user's entry: a relative one would put the
// settings wherever the program happens to start, as the lock also refuses.
fs::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    throw StoreError("no folder for the settings: HOME is not an absolute path and the user has no home folder");
}

}  // namespace

IniFileStore::IniFileStore(fs::path file, std::string section) : file_(std::move(file)), section_(std::move(section))
{
    text_ = ReadText(file_);
}

fs::path IniFileStore::DefaultPath()
{
    fs::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        base = HomeFolder() / ".config";
    }
    return base / kAppName / (std::string(kAppName) + ".ini");
}

std::optional<std::string> IniFileStore::Get(const std::string& key) const
{
    return FindIniValue(text_, section_, key);
}

std::vector<std::pair<std::string, std::string>> IniFileStore::Entries() const
{
    return IniEntries(text_, section_);
}

void IniFileStore::SetMany(const StoreEntries& entries)
{
    // A line break or a NUL would make the file unreadable for every later run.
    for (const auto& [key, text] : entries) {
        if (!IsStorableEntry(key, text)) {
            throw StoreError("the setting " + QuotedForMessage(key) +
                             " cannot be stored: its name or text would break the file");
        }
    }
    // Another program (the dialog, an editor) may have changed the file since
    // it was read: start from what is on disk now.
    fs::path target;
    try {
        target = WriteTarget(file_);  // a linked dotfile stays a link, also before its target exists
    } catch (const std::system_error& e) {
        throw StoreError("cannot write the settings file " + file_.string() + ": " + ErrnoText(e.code().value()));
    }
    IniText now = ReadText(target);
    for (const auto& [key, text] : entries) SetIniValue(now, section_, key, text);
    ReplaceAtomically(target, FormatIniText(now));
    text_ = std::move(now);
}

}  // namespace pellex
