/*
 * Wraps a timerfd on the monotonic clock: Start() arms it with an absolute first expiry and a
 * repeat interval, a poll loop waits on Fd(), and TakeExpirations() collects the count. Start()
 * also records the moment from which SecondsSinceStart() measures.
 */
#include "system/PeriodicTimerFd.h"

#include <cerrno>
#include <system_error>

#include <sys/timerfd.h>
#include <unistd.h>

namespace pellex {

namespace {

// Splits into whole seconds and the rest: 1,500,000,000 ns becomes {1, 500000000}.
timespec ToTimespec(std::chrono::nanoseconds ns)
{
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000), static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace

PeriodicTimerFd::PeriodicTimerFd(std::chrono::nanoseconds period) : period_(period)
{
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot create the step timer");
}

PeriodicTimerFd::~PeriodicTimerFd() { ::close(fd_); }

void PeriodicTimerFd::Start()
{
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock of the kernel timer.
    start_ = std::chrono::steady_clock::now();
    const auto first = std::chrono::duration_cast<std::chrono::nanoseconds>(start_.time_since_epoch()) + period_;
    // The interval comes first, then the absolute first expiry: started at 10 s with a 20 ms
    // period, it expires at 10.02, 10.04 and so on.
    const itimerspec schedule{ToTimespec(period_), ToTimespec(first)};
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &schedule, nullptr);
}

void PeriodicTimerFd::Stop()
{
    // An all-zero expiry time disarms a timerfd.
    const itimerspec off{};
    ::timerfd_settime(fd_, 0, &off, nullptr);
}

std::int64_t PeriodicTimerFd::TakeExpirations()
{
    std::uint64_t expirations = 0;
    // With nothing expired the non-blocking read fails with EAGAIN, which ends here as 0.
    if (::read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return 0;
    return static_cast<std::int64_t>(expirations);
}

double PeriodicTimerFd::SecondsSinceStart() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace pellex
