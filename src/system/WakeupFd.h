#pragma once

namespace pellex {

// A descriptor that another thread makes readable, so that a poll loop
// asleep wakes at once when that thread has news for it.
class WakeupFd {
public:
    WakeupFd();  // throws std::system_error
    ~WakeupFd();
    WakeupFd(const WakeupFd&) = delete;
    WakeupFd& operator=(const WakeupFd&) = delete;

    int Fd() const { return fd_; }
    // From any thread, also from a signal handler.
    void Wake();
    // Readable no more until the next Wake.
    void Drain();

private:
    int fd_ = -1;
};

}  // namespace pellex
