#include "system/SingleInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellex {

namespace {

std::filesystem::path AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// A directory that only this user can write into: the runtime directory
// qualifies only as it is, since the session manages it.
bool IsPrivateDirectory(const std::filesystem::path& dir)
{
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

std::filesystem::path HomeDirectory()
{
    std::filesystem::path home = AbsoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr) home = pw->pw_dir;
    }
    return home;
}

// The cache fallback may sit on a home directory shared between machines, so
// its name carries the host: a copy on another machine is not this one's.
std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

std::filesystem::path FallbackDirectory()
{
    std::filesystem::path cache = AbsoluteEnv("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::filesystem::path home = HomeDirectory();
        if (home.empty()) return {};
        cache = home / ".cache";
    }
    return cache / "PellexSaver";
}

// Opens dir for use as the lock's folder: a real directory (not a link) of
// this user, made private when it is not, since anyone who can write into it
// could replace the lock file and let two copies run. -1 with problem set
// when it cannot be used.
int OpenPrivateDirectory(const std::filesystem::path& dir, std::string& problem)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open the folder " + dir.string() + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        problem = dir.string() + " is not a folder of this user";
    } else if ((st.st_mode & 0077) != 0 && ::fchmod(fd, 0700) != 0) {
        problem = "cannot make the folder " + dir.string() + " private: " + std::strerror(errno);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

std::filesystem::path SingleInstanceLock::LockFilePath(std::string_view role)
{
    const std::string name(role);
    const std::filesystem::path runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateDirectory(runtime)) return runtime / (name + ".lock");
    const std::filesystem::path fallback = FallbackDirectory();
    if (fallback.empty()) return {};
    return fallback / (name + "-" + HostName() + ".lock");
}

SingleInstanceLock::SingleInstanceLock(std::string_view role)
{
    const std::filesystem::path file = LockFilePath(role);
    if (file.empty()) {
        problem_ = "no home directory for the instance lock";
        return;
    }
    const std::filesystem::path dir = file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // an error shows when the folder is opened
    const int dirFd = OpenPrivateDirectory(dir, problem_);
    if (dirFd < 0) return;
    fd_ = ::openat(dirFd, file.filename().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int openErr = errno;
    ::close(dirFd);
    if (fd_ < 0) {
        problem_ = "cannot open " + file.string() + ": " + std::strerror(openErr);
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldByAnother;
    } else {
        problem_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock; the file stays for the next copy
}

}  // namespace pellex
