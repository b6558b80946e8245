/*
 * Drives handlers from one periodic kernel timer by counting steps due against steps run. Each
 * expiry adds to the steps due and runs one; a zero-delay timer runs the rest of a backlog, one
 * step per turn of the event loop. Handlers are registered with AddTimer and share the step
 * number.
 */
#include "platform/qt/TickScheduler.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <stdexcept>

#include <QSocketNotifier>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pellex {

namespace {

// A backlog this long comes from a stall (a suspended machine, a stopped
// process), not from a slow tick: catching up on it would run the saver flat
// out for as long again, so the schedule moves on instead.
constexpr std::int64_t kMaxBacklogSteps = 64;

timespec ToTimespec(std::chrono::nanoseconds ns)
{
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000), static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace

std::int64_t StepsFor(int requestedMs)
{
    const std::chrono::nanoseconds requested = std::chrono::milliseconds(std::max(requestedMs, 0));
    // Rounds up to whole steps: exactly two granules give 2, a nanosecond more would give 3, and
    // zero or negative requests give 1.
    return std::max<std::int64_t>(1, (requested + kTimerGranularity - std::chrono::nanoseconds(1)) / kTimerGranularity);
}

TickScheduler::TickScheduler(QObject* parent) : QObject(parent)
{
    catchUp_.setSingleShot(true);
    connect(&catchUp_, &QTimer::timeout, this, &TickScheduler::RunOneStep);
}

TickScheduler::~TickScheduler()
{
    // The notifier goes first, so it never watches a closed descriptor.
    notifier_.reset();
    if (timerFd_ >= 0) ::close(timerFd_);
}

void TickScheduler::AddTimer(int intervalMs, Handler handler)
{
    timers_.push_back(Timer{StepsFor(intervalMs), std::move(handler)});
}

void TickScheduler::Start()
{
    if (timerFd_ < 0) {
        timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timerFd_ < 0) throw std::runtime_error("cannot create the frame timer");
        notifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &TickScheduler::Expired);
    }
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock of the kernel timer.
    start_ = std::chrono::steady_clock::now();
    // The first expiry is an absolute time one granule after start_, so setup time does not shift
    // the schedule.
    const auto first = std::chrono::duration_cast<std::chrono::nanoseconds>(start_.time_since_epoch()) + kTimerGranularity;
    itimerspec schedule{ToTimespec(kTimerGranularity), ToTimespec(first)};
    ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &schedule, nullptr);
    stepsDue_ = stepsRun_ = 0;
    running_ = true;
}

void TickScheduler::Stop()
{
    running_ = false;
    catchUp_.stop();
    if (notifier_) notifier_->setEnabled(false);
    if (timerFd_ >= 0) {
        const itimerspec off{};
        ::timerfd_settime(timerFd_, 0, &off, nullptr);
    }
}

double TickScheduler::SecondsSinceStart() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TickScheduler::Expired()
{
    std::uint64_t expirations = 0;
    if (::read(timerFd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
    stepsDue_ += static_cast<std::int64_t>(expirations);
    // With 100 due and 30 run, the backlog of 70 exceeds 64, so stepsRun_ becomes 99 and only step
    // 100 runs; handlers that fell on skipped steps miss them.
    if (stepsDue_ - stepsRun_ > kMaxBacklogSteps) stepsRun_ = stepsDue_ - 1;
    RunOneStep();
}

void TickScheduler::RunOneStep()
{
    // A pending catch-up can fire after Expired has run the last due step, and then does nothing.
    if (!running_ || stepsRun_ >= stepsDue_) return;
    const std::int64_t step = ++stepsRun_;
    for (const Timer& t : timers_) {
        // An earlier handler may have called Stop, so the remaining ones are skipped.
        if (!running_) return;
        if (step % t.steps == 0) t.handler();
    }
    if (running_ && stepsRun_ < stepsDue_) catchUp_.start(0);
}

}  // namespace pellex
