#pragma once
#include <csignal>
#include <initializer_list>

namespace pellex {

// Signals delivered through a descriptor instead of handlers, so that a poll
// loop sees them between its other work and nothing runs at an arbitrary
// moment. The signals are blocked for the whole process from construction
// on; on destruction the mask is put back as it was before, so a set that
// was blocked already (from the program's first instruction) stays blocked
// throughout and a signal sent in between waits for the descriptor.
class SignalFd {
public:
    explicit SignalFd(std::initializer_list<int> numbers);  // throws std::system_error
    ~SignalFd();
    SignalFd(const SignalFd&) = delete;
    SignalFd& operator=(const SignalFd&) = delete;

    int Fd() const { return fd_; }
    // The next pending signal's number; 0 when none is pending.
    int Take();

private:
    int fd_ = -1;
    sigset_t previousMask_;
};

}  // namespace pellex
