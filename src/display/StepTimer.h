#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace pellex {

// The animations' clock on the GUI thread: one kernel timer that expires
// every step (AnimationDriver::kStep) at fixed points from Start(), so that
// step n is due n steps after it, the rate holds without drift, and each
// step costs one wake-up. What to run for the steps that came due is the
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
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::chrono::steady_clock::time_point start_{};
    bool running_ = false;
};

}  // namespace pellex
