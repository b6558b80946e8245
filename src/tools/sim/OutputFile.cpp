#include "tools/sim/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "tools/sim/SimOptions.h"
#include "tools/sim/TemporaryCleanup.h"

namespace pellex::sim {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Room for the temporary's prefix and suffix within the folder's name limit.
constexpr std::size_t kMaxNameInTemporary = 200;

std::string Resolved(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;  // not there yet (or a dangling link): the name itself
    std::string resolved(real);
    std::free(real);
    return resolved;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::FdBuffer::FdBuffer(OutputFile& owner) : owner_(owner), buffer_(new char[kBufferSize])
{
    setp(buffer_.get(), buffer_.get() + kBufferSize);
}

OutputFile::FdBuffer::int_type OutputFile::FdBuffer::overflow(int_type c)
{
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputFile::FdBuffer::xsputn(const char* s, std::streamsize n)
{
    if (n > epptr() - pptr()) {
        if (sync() != 0) return 0;
        if (n >= static_cast<std::streamsize>(kBufferSize)) {
            owner_.WriteAll(s, static_cast<std::size_t>(n));
            return owner_.error_ ? 0 : n;
        }
    }
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
}

int OutputFile::FdBuffer::sync()
{
    owner_.WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.get(), buffer_.get() + kBufferSize);
    return owner_.error_ ? -1 : 0;
}

OutputFile::OutputFile(std::string option, std::string path, bool dashIsStandardOutput)
    : option_(std::move(option)), path_(std::move(path)), buffer_(*this), stream_(&buffer_)
{
    if (dashIsStandardOutput && path_ == "-") {
        fd_ = STDOUT_FILENO;
        standardOutput_ = true;
        return;
    }
    target_ = Resolved(path_);
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) Fail(errno);
        return;
    }

    // Renaming would replace a file we may not write to; refuse as a plain
    // write would.
    if (exists && access(target_.c_str(), W_OK) != 0) Fail(errno);

    const std::filesystem::path target(target_);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string().substr(0, kMaxNameInTemporary);
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    temporary_ = pattern;
    cleanupSlot_ = RememberTemporary(temporary_);
    // A replaced file keeps its permissions; a new one gets what any new file would.
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
    if (fchmod(fd_, mode) != 0) Fail(errno);
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Fail(int error)
{
    Fail(std::strerror(error));
}

void OutputFile::Fail(const std::string& reason)
{
    Discard();
    const std::string name = standardOutput_ ? "standard output" : "\"" + path_ + "\"";
    throw UsageError(option_ + ": cannot write " + name + ": " + reason);
}

void OutputFile::WriteAll(const char* data, std::size_t size)
{
    while (size > 0 && error_ == 0) {
        const ssize_t written = write(fd_, data, size);
        if (written < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        if (written == 0) error_ = EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::Write(const void* data, std::size_t size)
{
    stream_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check();
}

void OutputFile::Check()
{
    if (error_ == 0 && !stream_) error_ = EIO;
    if (error_ != 0) Fail(error_);
}

void OutputFile::Commit()
{
    stream_.flush();
    Check();
    if (standardOutput_) return;
    // Devices and pipes cannot be synced; a regular file must reach the disk
    // before it replaces the old one.
    if (!temporary_.empty() && fsync(fd_) != 0) error_ = errno;
    Check();
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        error_ = errno;
        Check();
    }
    if (temporary_.empty()) return;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        Check();
    }
    temporary_.clear();
    ForgetTemporary(cleanupSlot_);
    cleanupSlot_ = -1;
    const std::string folder = std::filesystem::path(target_).parent_path().string();
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);  // best effort: the rename is done either way
        close(dir);
    }
}

void OutputFile::Discard() noexcept
{
    if (!standardOutput_ && fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    ForgetTemporary(cleanupSlot_);
    cleanupSlot_ = -1;
}

bool SameOutput(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    const bool aExists = stat(a.c_str(), &sa) == 0;
    const bool bExists = stat(b.c_str(), &sb) == 0;
    if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
    if (aExists != bExists) return false;
    const auto canonical = [](const std::string& path) -> std::optional<std::filesystem::path> {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(path, error);
        if (error) return std::nullopt;
        auto resolved = std::filesystem::weakly_canonical(absolute, error);
        if (error) return std::nullopt;
        return resolved;
    };
    const auto ca = canonical(a);
    return ca && ca == canonical(b);
}

}  // namespace pellex::sim
