#include "engine/AnimationDriver.h"

#include "engine/FrameDriver.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"

namespace pellex {

AnimationDriver::AnimationDriver(Surface& surface, std::unique_ptr<RandomSource> random, std::int64_t periodicEvery)
    : surface_(surface), random_(std::move(random)), context_{state_, surface_, *random_}, periodicEvery_(periodicEvery)
{
}

void AnimationDriver::Start(const Settings& settings, int width, int height)
{
    state_ = SaverState{};
    RunStartup(context_, settings, width, height);
    surface_.Clear(state_.Style.BackColor);
    stepsRun_ = stepsDue_ = 0;
}

void AnimationDriver::AddDueSteps(std::int64_t steps)
{
    stepsDue_ += steps;
    if (stepsDue_ - stepsRun_ > kMaxBacklogSteps) stepsRun_ = stepsDue_ - 1;
}

void AnimationDriver::RunStep()
{
    const std::int64_t step = ++stepsRun_;
    if (stepsDue_ < stepsRun_) stepsDue_ = stepsRun_;
    FrameTick(context_);
    if (periodicEvery_ > 0 && step % periodicEvery_ == 0) PeriodicChange(context_);
}

}  // namespace pellex
