#include "settings/IniFileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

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
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StoreError("cannot read the settings file " + file.string() + ": " + ErrnoText(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw StoreError("cannot read the settings file " + file.string());
    IniText text = ParseIniText(bytes.str());
    if (const auto line = FirstInvalidLine(text)) {
        throw StoreError("the settings file " + file.string() + " is not a valid INI file (line " +
                         std::to_string(*line) + ")");
    }
    return text;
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

// The name mkstemp gives a temporary file of ours: the file's name, a dot
// and six letters or digits.
bool IsTemporaryName(std::string_view name, std::string_view fileName)
{
    if (name.size() != fileName.size() + 7 || name.substr(0, fileName.size()) != fileName ||
        name[fileName.size()] != '.') {
        return false;
    }
    for (const char ch : name.substr(fileName.size() + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

// A write killed between mkstemp and rename leaves its temporary file: each
// write removes those of earlier ones. Only our own regular files of that
// name older than a minute, so that a write still under way in another
// process keeps its file and nothing of another user's is touched.
void RemoveStaleTemporaries(const fs::path& dir, const std::string& fileName)
{
    constexpr std::time_t kStaleAfterSeconds = 60;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* listing = ::fdopendir(dirFd);
    if (listing == nullptr) {
        ::close(dirFd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, fileName)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime <= kStaleAfterSeconds) continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(listing);  // closes dirFd too
}

// Replaces file with text: a temporary file beside it, flushed to disk, then
// renamed over it, so readers and crashes see the old or the new file whole.
void ReplaceAtomically(const fs::path& file, const std::string& text)
{
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw StoreError("cannot create the folder " + dir.string() + ": " + ec.message());
    RemoveStaleTemporaries(dir, file.filename().string());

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
    text_ = ReadText(file_);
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
    return FindIniValue(text_, section_, key);
}

std::vector<std::pair<std::string, std::string>> IniFileStore::Entries() const
{
    return IniEntries(text_, section_);
}

void IniFileStore::Set(const std::string& key, const std::string& text)
{
    // A line break or a NUL would make the file unreadable for every later run.
    if (!IsStorableEntry(key, text)) {
        throw StoreError("the setting \"" + key + "\" cannot be stored: its name or text would break the file");
    }
    // Another program (the dialog, an editor) may have changed the file since
    // it was read: start from what is on disk now.
    fs::path target = file_;
    std::error_code ec;
    if (fs::is_symlink(file_, ec)) target = fs::weakly_canonical(file_, ec);  // keep a linked dotfile a link
    IniText now = ReadText(target);
    SetIniValue(now, section_, key, text);
    ReplaceAtomically(target, FormatIniText(now));
    text_ = std::move(now);
}

}  // namespace pellex
