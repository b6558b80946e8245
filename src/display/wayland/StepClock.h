#pragma once
#include <chrono>
#include <cstdint>

namespace pellex {

// The animations' clock for a plain poll loop: a kernel timer that expires
// every step (AnimationDriver::kStep) at fixed points from Start(), so the
// rate holds without drift and each step costs one wake-up.
class StepClock {
public:
    StepClock();  // throws std::runtime_error when the kernel has no timer to give
    ~StepClock();
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

    void Start();
    // Readable when steps came due.
    int Fd() const { return fd_; }
    // How many steps came due since the last call; 0 when none.
    std::int64_t TakeExpired();
    double SecondsSinceStart() const;

private:
    int fd_ = -1;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace pellex
