#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace pellex {

// One running copy per user and role (the saver, the settings dialog): each
// role names its own lock, so that the roles do not exclude each other. The lock is an flock(2) on a file in the user's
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

    // `role` names the lock file: "pellexsaver" gives pellexsaver.lock.
    explicit SingleInstanceLock(std::string_view role = kSaverRole);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State Result() const { return state_; }
    const std::string& Problem() const { return problem_; }

    static constexpr std::string_view kSaverRole = "pellexsaver";
    static constexpr std::string_view kSettingsRole = "pellexsaver-settings";

    // Where the lock file of `role` lies for the current environment.
    static std::filesystem::path LockFilePath(std::string_view role = kSaverRole);

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace pellex
