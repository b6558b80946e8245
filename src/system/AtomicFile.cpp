/*
 * Replaces a file by filling a temporary beside it and renaming that over the target, which works
 * because both lie in one folder. The constructor resolves links and sets the permissions, Write
 * may follow several times, and Commit ends the sequence. The members fd_ and temporary_ record
 * what still needs cleaning up, so the destructor removes an uncommitted temporary.
 * RemoveStaleTemporaries uses the same name pattern to find those whose process never got that
 * far.
 */
#include "system/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

namespace pellex {

namespace fs = std::filesystem;

namespace {

// The temporary's name keeps room for its dot and suffix within the
// folder's limit of 255 bytes a name.
constexpr std::size_t kMaxNameInTemporary = 200;
// Must equal the number of X's in the constructor's pattern, or stale temporaries are no longer
// recognised.
constexpr std::size_t kRandomLetters = 6;

[[noreturn]] void Throw(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

fs::path FolderOf(const fs::path& file)
{
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

std::string TemporaryPrefix(const fs::path& target)
{
    return "." + target.filename().string().substr(0, kMaxNameInTemporary) + ".";
}

bool IsTemporaryName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kRandomLetters || !name.starts_with(prefix)) return false;
    for (const char ch : name.substr(prefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

// Flushing the file does not flush its folder entry; this asks for the rename itself to reach the
// disk.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

}  // namespace

fs::path WriteTarget(const fs::path& path)
{
    fs::path current = path;
    // The bound ends a cycle of links: 40 links are followed, and one more gives ELOOP.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), text.data(), text.size());
        if (n < 0) return current;
        text.resize(static_cast<std::size_t>(n));
        const fs::path next(text);
        // A relative link counts from the folder that holds the link, not from the working
        // directory.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    Throw(ELOOP, path.string());
}

AtomicFile::AtomicFile(const fs::path& path, mode_t newFileMode) : target_(WriteTarget(path))
{
    std::string pattern = (FolderOf(target_) / (TemporaryPrefix(target_) + "XXXXXX")).string();
    // Writes the chosen letters over the X's in pattern, so the name can be copied only
    // afterwards.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) Throw(errno, "cannot make a temporary file");
    temporary_ = pattern;
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, hence the second call. It is applied by hand
        // because fchmod ignores it: 0666 under a mask of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = newFileMode & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) {
        const int error = errno;
        // The destructor does not run when a constructor throws, so the temporary is removed here,
        // with errno saved first because the cleanup may change it.
        Discard();
        Throw(error, "cannot set the permissions");
    }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so EIO stands in for it; retrying could loop forever.
        if (n <= 0) Throw(n < 0 ? errno : EIO, "cannot write");
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicFile::Commit()
{
    const int fd = fd_;
    // Given up before the close, so that Discard cannot close the same number again after a
    // failure. temporary_ stays set until the rename succeeds, which lets Discard delete the file
    // if a step throws.
    fd_ = -1;
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) Throw(synced ? errno : syncError, "cannot write");
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Throw(errno, "cannot replace the file");
    temporary_.clear();
    SyncFolder(FolderOf(target_));
}

void AtomicFile::Discard() noexcept
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void RemoveStaleTemporaries(const fs::path& target)
{
    constexpr std::time_t kStaleAfterSeconds = 60;
    const int folderFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    DIR* listing = ::fdopendir(folderFd);
    if (listing == nullptr) {
        ::close(folderFd);
        return;
    }
    const std::string prefix = TemporaryPrefix(target);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // The age limit spares a temporary that another process may still be writing: one last
        // changed 60 seconds ago stays, at 61 it goes.
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime <= kStaleAfterSeconds) continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);  // closes folderFd too
}

}  // namespace pellex
