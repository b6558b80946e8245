/*
 * Wraps a kernel timer whose descriptor a poll loop can wait on. Start sets the schedule,
 * TakeExpired collects the steps that came due, and SecondsSinceStart measures from the same
 * starting point.
 */
#include "display/wayland/StepClock.h"

#include <stdexcept>

#include <sys/timerfd.h>
#include <unistd.h>

#include "engine/AnimationDriver.h"

namespace pellex {

namespace {

timespec ToTimespec(std::chrono::nanoseconds ns)
{
    // Splits into whole seconds and the rest: 1,500,000,000 ns becomes 1 s and 500,000,000 ns.
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000), static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace

StepClock::StepClock() : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (fd_ < 0) throw std::runtime_error("cannot create the frame timer");
}

StepClock::~StepClock()
{
    ::close(fd_);
}

void StepClock::Start()
{
    constexpr auto step = AnimationDriver::kStep;
    // steady_clock is CLOCK_MONOTONIC on Linux, the kernel timer's clock.
    start_ = std::chrono::steady_clock::now();
    // An absolute time, one step after start_, to match TFD_TIMER_ABSTIME below.
    const auto first = std::chrono::duration_cast<std::chrono::nanoseconds>(start_.time_since_epoch()) + step;
    const itimerspec schedule{ToTimespec(step), ToTimespec(first)};
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &schedule, nullptr);
}

std::int64_t StepClock::TakeExpired()
{
    std::uint64_t expirations = 0;
    // The read resets the kernel's count, so a caller three steps late gets 3 once. With nothing
    // due, the non-blocking read fails and the result is 0.
    if (::read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return 0;
    return static_cast<std::int64_t>(expirations);
}

double StepClock::SecondsSinceStart() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace pellex
