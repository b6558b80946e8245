#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include <QObject>
#include <QTimer>

namespace pellex {

// The delivery granularity of the timers the saver was designed on: a request
// below it is delivered every 15.625 ms (64 times a second). The animation's
// pace depends on it: at a true 1 ms it would run fifteen times too fast.
constexpr std::chrono::nanoseconds kTimerGranularity{15'625'000};

// The period a request of `requestedMs` gets: a whole number of granularity
// steps, never less than one.
std::chrono::nanoseconds EffectivePeriod(int requestedMs);

// The saver's two timers on the GUI thread. Event n of a timer is due at
// n * period after Start(), so the rate holds without drift: a late event is
// run (one per pass of the event loop, so input and painting get their turn
// between them), not skipped. Events never overlap; events due at the same
// moment run in the order their timers were added.
class TickScheduler final : public QObject {
public:
    using Handler = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    explicit TickScheduler(QObject* parent = nullptr);

    // Adds a timer that asks for `intervalMs`; it runs from the next Start().
    void AddTimer(int intervalMs, Handler handler);
    void Start();
    // No event runs after this, also when called from inside a handler.
    void Stop();

    Clock::time_point StartTime() const { return start_; }

private:
    struct Timer {
        Clock::duration period;
        Handler handler;
        long long next;  // index of the next event
        Clock::time_point Due(Clock::time_point start) const { return start + period * next; }
    };

    void Wake();
    void Arm(Clock::time_point now);
    Timer& Earliest();

    std::vector<Timer> timers_;
    QTimer wakeup_;
    Clock::time_point start_{};
    bool running_ = false;
};

}  // namespace pellex
