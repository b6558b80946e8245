#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace pellex {

// Where a write to `path` lands: a symbolic link, or a chain of them, is
// followed to its target, also when that target does not exist yet (a
// dotfiles manager's link), so that replacing the file keeps the link.
// A relative link text counts from the link's folder. Throws
// std::system_error (ELOOP) for a chain of more than 40 links.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// A file replaced whole or not at all. The bytes go to a temporary file
// ".NAME.XXXXXX" in the folder of WriteTarget(path); Commit() flushes it to
// disk and renames it over the target, so that readers and crashes see the
// old file or the new one, never a part. A replaced file's permissions pass
// to the new one; a new file gets `newFileMode` less the umask. Until
// Commit() succeeds the target is untouched; the destructor removes an
// uncommitted temporary. Failures throw std::system_error with the errno.
class AtomicFile {
public:
    AtomicFile(const std::filesystem::path& path, mode_t newFileMode);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const void* data, std::size_t size);
    void Commit();
    // Removes the temporary; the target stays as it was.
    void Discard() noexcept;

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& Temporary() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty once committed or discarded
    int fd_ = -1;
};

// The temporaries a killed writer left beside `target`: only ".NAME.XXXXXX"
// names, only regular files of the effective user, only those unchanged for
// over a minute, so that a write under way in another process keeps its file.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace pellex
