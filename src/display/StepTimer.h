#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>

#include "system/PeriodicTimerFd.h"

class QSocketNotifier;

namespace pellex {

// The animations' clock on the GUI thread: the kernel step timer, watched
// by Qt's event loop. What to run for the steps that came due is the
// handler's business.
class StepTimer final : public QObject {
public:
    // `expired` gets how many steps came due since it last ran (at least 1).
    explicit StepTimer(std::function<void(std::int64_t)> expired, QObject* parent = nullptr);
    ~StepTimer() override;

    void Start();
    // No handler runs after this, also when called from inside one.
    void Stop();

    double SecondsSinceStart() const;

private:
    void Expired();

    std::function<void(std::int64_t)> expired_;
    PeriodicTimerFd timer_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool running_ = false;
};

}  // namespace pellex
