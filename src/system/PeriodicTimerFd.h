#pragma once
#include <chrono>
#include <cstdint>

namespace pellex {

// A kernel timer that expires every `period` at fixed points from Start(),
// readable through a descriptor: the animations' one clock, in the host's
// poll loop and under a toolkit's socket notifier alike. The rate holds
// without drift, and a late reader learns how many periods passed.
class PeriodicTimerFd {
public:
    explicit PeriodicTimerFd(std::chrono::nanoseconds period);  // throws std::system_error
    ~PeriodicTimerFd();
    PeriodicTimerFd(const PeriodicTimerFd&) = delete;
    PeriodicTimerFd& operator=(const PeriodicTimerFd&) = delete;

    // (Re)starts the schedule: the first expiry one period from now.
    void Start();
    // No expiry after this until the next Start.
    void Stop();
    int Fd() const { return fd_; }
    // The expirations since the last call; 0 when none (never blocks).
    std::int64_t TakeExpirations();
    double SecondsSinceStart() const;

private:
    std::chrono::nanoseconds period_;
    int fd_ = -1;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace pellex
