#include "display/StepTimer.h"

#include <stdexcept>

#include <QSocketNotifier>
#include <sys/timerfd.h>
#include <unistd.h>

#include "engine/AnimationDriver.h"

namespace pellex {

namespace {

timespec ToTimespec(std::chrono::nanoseconds ns)
{
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000), static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace

StepTimer::StepTimer(std::function<void(std::int64_t)> expired, QObject* parent)
    : QObject(parent), expired_(std::move(expired))
{
}

StepTimer::~StepTimer()
{
    notifier_.reset();
    if (timerFd_ >= 0) ::close(timerFd_);
}

void StepTimer::Start()
{
    if (timerFd_ < 0) {
        timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timerFd_ < 0) throw std::runtime_error("cannot create the frame timer");
        notifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &StepTimer::Expired);
    }
    constexpr auto step = AnimationDriver::kStep;
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock of the kernel timer.
    start_ = std::chrono::steady_clock::now();
    const auto first = std::chrono::duration_cast<std::chrono::nanoseconds>(start_.time_since_epoch()) + step;
    itimerspec schedule{ToTimespec(step), ToTimespec(first)};
    ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &schedule, nullptr);
    notifier_->setEnabled(true);
    running_ = true;
}

void StepTimer::Stop()
{
    running_ = false;
    if (notifier_) notifier_->setEnabled(false);
    if (timerFd_ >= 0) {
        const itimerspec off{};
        ::timerfd_settime(timerFd_, 0, &off, nullptr);
    }
}

double StepTimer::SecondsSinceStart() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void StepTimer::Expired()
{
    std::uint64_t expirations = 0;
    if (::read(timerFd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
    if (running_ && expirations > 0) expired_(static_cast<std::int64_t>(expirations));
}

}  // namespace pellex
