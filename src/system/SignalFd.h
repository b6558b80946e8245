#pragma once
#include <initializer_list>

#include <signal.h>

namespace pellex {

// Signals delivered through a descriptor instead of handlers, so that a poll
// loop sees them between its other work and nothing runs at an arbitrary
// moment. The signals are blocked for the whole process from construction
// on; destruction puts back the mask found at construction, so signals that
// were blocked already (from the first statement of main) stay blocked.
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
    sigset_t previous_;
};

}  // namespace pellex
