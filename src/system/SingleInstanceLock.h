#pragma once
#include <filesystem>
#include <string>

namespace pellex {

// One running copy per user. The lock is an flock(2) on a file in the user's
// private runtime directory ($XDG_RUNTIME_DIR), or, without a usable one, in
// a folder of the user's cache directory, made private (mode 0700) when it
// is not; a folder of another user's is never used. The kernel drops the
// lock when its holder ends in any way, so a crashed or killed copy never
// blocks the next start, and of two copies started at once exactly one gets it.
class SingleInstanceLock {
public:
    enum class State {
        Held,             // this copy runs
        HeldByAnother,    // another copy runs: end at once
        Unavailable,      // no lock could be set up; Problem() says why
    };

    SingleInstanceLock();
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State Result() const { return state_; }
    const std::string& Problem() const { return problem_; }

    // Where the lock file lies for the current environment.
    static std::filesystem::path LockFilePath();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace pellex
