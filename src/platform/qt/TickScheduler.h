#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace pellex {

// The delivery granularity of the timers the saver was designed on: a request
// below it is delivered every 15.625 ms (64 times a second). The animation's
// pace depends on it: at a true 1 ms it would run fifteen times too fast.
constexpr std::chrono::nanoseconds kTimerGranularity{15'625'000};

// How many granularity steps a request of `requestedMs` waits: the request
// rounded up to whole steps, never less than one.
std::int64_t StepsFor(int requestedMs);

// The saver's timers on the GUI thread, driven by one kernel timer that
// expires every granularity step at fixed points from Start(): step n is due
// n * 15.625 ms after it, so the rate holds without drift, and each step costs
// one wake-up. A timer of k steps fires at every k-th step. A late step is
// run, not skipped, one per pass of the event loop so that input and painting
// get their turn; timers firing at the same step run in the order they were
// added. Events never overlap.
class TickScheduler final : public QObject {
public:
    explicit TickScheduler(QObject* parent = nullptr);
    ~TickScheduler() override;

    using Handler = std::function<void()>;
    // Adds a timer that asks for `intervalMs`; it runs from the next Start().
    void AddTimer(int intervalMs, Handler handler);
    void Start();
    // No event runs after this, also when called from inside a handler.
    void Stop();

    double SecondsSinceStart() const;

private:
    struct Timer {
        std::int64_t steps;
        Handler handler;
    };

    void Expired();
    void RunOneStep();

    std::vector<Timer> timers_;
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer catchUp_;
    std::chrono::steady_clock::time_point start_{};
    std::int64_t stepsDue_ = 0;
    std::int64_t stepsRun_ = 0;
    bool running_ = false;
};

}  // namespace pellex
