#include "platform/qt/TickScheduler.h"

#include <algorithm>

namespace pellex {

namespace {

// A backlog this long comes from a stall (a suspended machine, a stopped
// process), not from a slow tick: catching up on it would run the saver flat
// out for as long again, so the schedule moves on instead.
constexpr std::chrono::seconds kMaxBacklog{1};

}  // namespace

std::chrono::nanoseconds EffectivePeriod(int requestedMs)
{
    const std::chrono::nanoseconds requested = std::chrono::milliseconds(std::max(requestedMs, 0));
    const auto steps = std::max<std::int64_t>(1, (requested + kTimerGranularity - std::chrono::nanoseconds(1)) / kTimerGranularity);
    return kTimerGranularity * steps;
}

TickScheduler::TickScheduler(QObject* parent) : QObject(parent)
{
    wakeup_.setSingleShot(true);
    wakeup_.setTimerType(Qt::PreciseTimer);
    connect(&wakeup_, &QTimer::timeout, this, &TickScheduler::Wake);
}

void TickScheduler::AddTimer(int intervalMs, Handler handler)
{
    timers_.push_back(Timer{std::chrono::duration_cast<Clock::duration>(EffectivePeriod(intervalMs)), std::move(handler), 1});
}

void TickScheduler::Start()
{
    start_ = Clock::now();
    for (Timer& t : timers_) t.next = 1;
    running_ = !timers_.empty();
    if (running_) Arm(start_);
}

void TickScheduler::Stop()
{
    running_ = false;
    wakeup_.stop();
}

TickScheduler::Timer& TickScheduler::Earliest()
{
    return *std::min_element(timers_.begin(), timers_.end(),
                             [&](const Timer& a, const Timer& b) { return a.Due(start_) < b.Due(start_); });
}

void TickScheduler::Wake()
{
    if (!running_) return;
    const Clock::time_point now = Clock::now();
    Timer& t = Earliest();
    if (t.Due(start_) > now) {  // woken early
        Arm(now);
        return;
    }
    if (now - t.Due(start_) > kMaxBacklog) {
        for (Timer& each : timers_) each.next = std::max(each.next, static_cast<long long>((now - start_) / each.period));
    }
    ++t.next;
    t.handler();
    if (running_) Arm(Clock::now());
}

void TickScheduler::Arm(Clock::time_point now)
{
    const auto wait = Earliest().Due(start_) - now;
    // Rounded up, so the wait never ends before the event is due.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, Clock::duration::zero()));
    wakeup_.start(static_cast<int>(ms.count()));
}

}  // namespace pellex
