#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "core/RandomSource.h"
#include "core/SaverContext.h"
#include "core/SaverState.h"
#include "core/Surface.h"
#include "engine/StepSchedule.h"
#include "settings/Settings.h"

namespace pellex {

// Runs one animation on the platform's timer steps: a frame tick every step,
// and the periodic change after the tick of every 512th step (8 seconds).
// Every display, the simulator and the tests drive animations through it; a
// process may hold as many as it has monitors or windows. It owns the state
// and the random source; the surface belongs to whoever shows the pixels.
class AnimationDriver {
public:
    // The delivery granularity of the timers the saver was designed on: a
    // 1 ms request fires every 15.625 ms, 64 times a second. The animation's
    // pace depends on it: at a true 1 ms it would run fifteen times too fast.
    static constexpr std::chrono::nanoseconds kStep{15'625'000};
    // The 8-second change, in steps.
    static constexpr std::int64_t kPeriodicChangeSteps = 512;
    // A backlog this long comes from a stall (a suspended machine, a stopped
    // process), not from a slow tick: catching up on it would run the saver
    // flat out for as long again, so the schedule moves on instead.
    static constexpr std::int64_t kMaxBacklogSteps = 64;

    // `periodicEvery` 0 never runs the periodic change.
    AnimationDriver(Surface& surface, std::unique_ptr<RandomSource> random,
                    std::int64_t periodicEvery = kPeriodicChangeSteps);

    // A fresh animation on a zero state: the start-up, then the surface
    // cleared to the background colour. Steps count from 0 again.
    void Start(const Settings& settings, int width, int height);

    // The platform timer expired `steps` times. Longer backlogs than
    // kMaxBacklogSteps are dropped but for the last step.
    void AddDueSteps(std::int64_t steps);
    bool StepDue() const { return schedule_.Due(); }
    // Runs the next step whether due or not: the frame tick, then the
    // periodic change when the step's number is a multiple of its interval.
    void RunStep();

    // Ticks end at the next sweep once `*flag` is true (set from any
    // thread); the display then ends without showing the cut tick.
    void CutTicksShortOn(const std::atomic<bool>& flag) { context_.stopRequested = &flag; }

    SaverState& State() { return state_; }
    const SaverState& State() const { return state_; }
    std::int64_t StepsRun() const { return schedule_.StepsRun(); }

private:
    SaverState state_;
    Surface& surface_;
    std::unique_ptr<RandomSource> random_;
    SaverContext context_;
    StepSchedule schedule_;
};

}  // namespace pellex
