#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <streambuf>

#include "system/AtomicFile.h"

namespace pellex::sim {

// One output of the simulator, written so that a failure never leaves a
// partial file where a complete one was expected.
//
// A regular file (or a path that does not exist yet) is written through an
// AtomicFile: whole or not at all, links kept, permissions kept; the stale
// temporaries of killed runs are removed first. A target that exists and is not a regular
// file (a device such as /dev/null, a pipe) is written directly. "-" is
// standard output when asked for. Every failure throws UsageError naming
// the option and the file.
class OutputFile {
public:
    // dashIsStandardOutput: "-" names standard output rather than a file.
    OutputFile(std::string option, std::string path, bool dashIsStandardOutput);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& Stream() { return stream_; }
    void Write(const void* data, std::size_t size);
    // Throws when a write through Stream() has failed, so that a long run
    // stops at its first failed write.
    void Check();
    // Flushes, syncs, closes and puts the file in place.
    void Commit();
    // Gives up on the file, for the given reason (an encoder's failure, say).
    [[noreturn]] void Fail(const std::string& reason);

private:
    class FdBuffer : public std::streambuf {
    public:
        explicit FdBuffer(OutputFile& owner);

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        OutputFile& owner_;
        std::unique_ptr<char[]> buffer_;
    };

    [[noreturn]] void Fail(int error);
    void WriteAll(const char* data, std::size_t size);
    void Discard() noexcept;

    std::string option_;
    std::string path_;                    // as given, for messages
    std::unique_ptr<AtomicFile> atomic_;  // null when written directly
    int fd_ = -1;                         // when written directly
    bool standardOutput_ = false;
    int error_ = 0;  // errno of the first failed write
    int cleanupSlot_ = -1;
    FdBuffer buffer_;
    std::ostream stream_;
};

// Whether two output paths name the same file: the same path once symbolic
// links are followed (also links whose target does not exist yet), or the
// same existing file (also through a hard link).
// Character devices such as /dev/null take any number of writers and never
// count as the same.
bool SameOutput(const std::string& a, const std::string& b);

}  // namespace pellex::sim
