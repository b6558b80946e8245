/*
 * Couples a kernel timer descriptor to Qt's event loop: when it becomes readable, the notifier
 * calls Expired(), which takes the count of due steps and passes it on.
 */
#include "display/StepTimer.h"

#include <QSocketNotifier>

#include "engine/AnimationDriver.h"

namespace pellex {

StepTimer::StepTimer(std::function<void(std::int64_t)> expired, QObject* parent)
    : QObject(parent), expired_(std::move(expired)), timer_(AnimationDriver::kStep)
{
}

StepTimer::~StepTimer() { notifier_.reset(); }

void StepTimer::Start()
{
    if (!notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(timer_.Fd(), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &StepTimer::Expired);
    }
    timer_.Start();
    notifier_->setEnabled(true);
    running_ = true;
}

void StepTimer::Stop()
{
    running_ = false;
    if (notifier_) notifier_->setEnabled(false);
    timer_.Stop();
}

double StepTimer::SecondsSinceStart() const { return timer_.SecondsSinceStart(); }

void StepTimer::Expired()
{
    // The count is taken even when stopped, but the handler runs only while running_ is set and a
    // step is due.
    const std::int64_t expirations = timer_.TakeExpirations();
    if (running_ && expirations > 0) expired_(expirations);
}

}  // namespace pellex
