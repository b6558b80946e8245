/*
 * Sends output through a buffered stream to one of three places: standard output, an existing
 * device or pipe opened directly, or an AtomicFile that replaces the target on Commit(). The
 * buffer records write errors in error_ instead of throwing, and Check() later turns them into a
 * UsageError. Without a Commit(), the destructor discards an atomic output. SameOutput() tells
 * whether two paths lead to the same file.
 */
#include "tools/sim/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "tools/sim/SimOptions.h"
#include "tools/sim/TemporaryCleanup.h"
#include "system/QuotedText.h"

namespace pellex::sim {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

OutputFile::FdBuffer::FdBuffer(OutputFile& owner) : owner_(owner), buffer_(new char[kBufferSize])
{
    setp(buffer_.get(), buffer_.get() + kBufferSize);
}

// Called when the buffer is full: empties it, then stores the character that had no room. With eof
// as the argument it only flushes.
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
    // With 60,000 bytes buffered, 10,000 more exceed the 5,536 left, so the buffer is flushed
    // first, which keeps the order. A block of 64 KiB or more then bypasses the buffer.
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
    // The buffer is emptied even after a failed write; error_ stays set and marks the output as
    // failed.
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
    try {
        const std::filesystem::path target = WriteTarget(path_);
        struct stat existing {};
        const bool exists = stat(target.c_str(), &existing) == 0;
        // Renaming over a device or pipe would put a regular file in its place, so these are
        // opened and written directly.
        if (exists && !S_ISREG(existing.st_mode)) {
            fd_ = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd_ < 0) Fail(errno);
            return;
        }
        // Renaming would replace a file we may not write to; refuse as a
        // plain write would.
        if (exists && access(target.c_str(), W_OK) != 0) Fail(errno);
        RemoveStaleTemporaries(target);
        atomic_ = std::make_unique<AtomicFile>(target, 0666);
    } catch (const std::system_error& e) {
        Fail(e.code().value());
    }
    // Reached only with an AtomicFile in place; Commit() and Discard() give the slot back.
    cleanupSlot_ = RememberTemporary(atomic_->Temporary().string());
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
    // Cleans up before throwing, which matters in the constructor: the destructor does not run
    // when that throws.
    Discard();
    const std::string name = standardOutput_ ? "standard output" : QuotedForMessage(path_, std::string::npos);
    throw UsageError(option_ + ": cannot write " + name + ": " + reason);
}

// Errors are stored, not thrown, because a standard stream catches exceptions from its buffer and
// the errno would be lost. Once error_ is set, neither branch writes again.
void OutputFile::WriteAll(const char* data, std::size_t size)
{
    if (atomic_ && error_ == 0) {
        try {
            atomic_->Write(data, size);
        } catch (const std::system_error& e) {
            error_ = e.code().value();
        }
        return;
    }
    while (size > 0 && error_ == 0) {
        const ssize_t written = write(fd_, data, size);
        if (written < 0) {
            // An interrupted write is repeated with the same bytes; after a partial one, say 40 of
            // 100, the loop goes on with the remaining 60.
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
    // Reports failures known so far; bytes still in the buffer may fail in a later Write() or in
    // Commit().
    Check();
}

void OutputFile::Check()
{
    // The stream can fail without an errno from the buffer; EIO stands in so that the failure is
    // still reported.
    if (error_ == 0 && !stream_) error_ = EIO;
    if (error_ != 0) Fail(error_);
}

void OutputFile::Commit()
{
    stream_.flush();
    Check();
    if (standardOutput_) return;
    if (atomic_) {
        try {
            atomic_->Commit();
        } catch (const std::system_error& e) {
            error_ = e.code().value();
            Check();
        }
        // Forgotten only after the rename has succeeded; on failure Check() gets to Discard(),
        // which removes the temporary first.
        ForgetTemporary(cleanupSlot_);
        cleanupSlot_ = -1;
        return;
    }
    // Devices and pipes cannot be synced.
    const int fd = fd_;
    // Cleared before closing, so that Discard(), reached through a failing Check(), does not close
    // the same number twice.
    fd_ = -1;
    if (close(fd) != 0) {
        error_ = errno;
        Check();
    }
}

// Can run repeatedly, since the descriptor and slot are reset to -1. Standard output is left open.
void OutputFile::Discard() noexcept
{
    if (!standardOutput_ && fd_ >= 0) close(fd_);
    fd_ = -1;
    if (atomic_) atomic_->Discard();
    ForgetTemporary(cleanupSlot_);
    cleanupSlot_ = -1;
}

bool SameOutput(const std::string& a, const std::string& b)
{
    // Followed first, so that two links to one file not yet made compare
    // as the one path they both name.
    std::filesystem::path ta, tb;
    try {
        ta = WriteTarget(a);
        tb = WriteTarget(b);
    } catch (const std::system_error&) {
        return false;  // a loop of links: the write itself reports it
    }
    struct stat sa {}, sb {};
    const bool aExists = stat(ta.c_str(), &sa) == 0;
    const bool bExists = stat(tb.c_str(), &sb) == 0;
    // Device and inode identify a file, so hard links count as the same. Character devices are
    // exempt: /dev/null may be named twice.
    if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
    if (aExists != bExists) return false;
    // Neither exists: the same name in the same folder, the folders compared
    // with their own links resolved.
    const auto canonical = [](const std::filesystem::path& path) -> std::optional<std::filesystem::path> {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(path, error);
        if (error) return std::nullopt;
        // In the folder /work, "out.txt" and "./out.txt" both become /work/out.txt.
        auto folder = std::filesystem::weakly_canonical(absolute.parent_path(), error);
        if (error) return std::nullopt;
        return folder / absolute.filename();
    };
    const auto ca = canonical(ta);
    // Two failed lookups would compare equal as empty optionals, hence the test of ca first.
    return ca && ca == canonical(tb);
}

}  // namespace pellex::sim
