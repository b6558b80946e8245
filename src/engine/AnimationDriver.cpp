/*
 * Moves one animation's state, random source and step counter forward together. Start must come
 * first, since it fills the state that the frame tick reads. AddDueSteps only counts; the caller
 * decides when RunStep does the work.
 */
#include "engine/AnimationDriver.h"

#include "engine/FrameDriver.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"

namespace pellex {

AnimationDriver::AnimationDriver(Surface& surface, std::unique_ptr<RandomSource> random, std::int64_t periodicEvery)
    : surface_(surface), random_(std::move(random)), context_{state_, surface_, *random_},
      schedule_(kMaxBacklogSteps, periodicEvery)
{
}

void AnimationDriver::Start(const Settings& settings, int width, int height)
{
    // Assigned in place, so context_ goes on referring to the same object.
    state_ = SaverState{};
    RunStartup(context_, settings, width, height);
    surface_.Clear(state_.Style.BackColor);
    schedule_.Reset();
}

void AnimationDriver::AddDueSteps(std::int64_t steps)
{
    schedule_.AddDue(steps);
}

void AnimationDriver::RunStep()
{
    const std::int64_t step = schedule_.Take();
    FrameTick(context_);
    if (schedule_.PeriodicChangeAfter(step)) PeriodicChange(context_);
}

}  // namespace pellex
