#pragma once
#include <cstdint>

namespace pellex {

// Which timer steps of one animation are still to run: the timer reports
// how many steps came due, the animation runs them one at a time, and a
// backlog longer than `maxBacklog` (a stall: a suspended machine, a stopped
// process) is dropped but for its last step, so the animation never runs
// flat out to catch up. Steps are numbered from 1 since the last Reset.
class StepSchedule {
public:
    StepSchedule(std::int64_t maxBacklog, std::int64_t periodicEvery)
        : maxBacklog_(maxBacklog), periodicEvery_(periodicEvery)
    {
    }

    void Reset() { run_ = due_ = 0; }
    // The timer expired `steps` times.
    void AddDue(std::int64_t steps)
    {
        due_ += steps;
        if (due_ - run_ > maxBacklog_) run_ = due_ - 1;
    }
    bool Due() const { return run_ < due_; }
    // Takes the next step, due or not; its number.
    std::int64_t Take()
    {
        ++run_;
        if (due_ < run_) due_ = run_;
        return run_;
    }
    // Whether step `step` ends with the periodic change (never when the
    // interval is 0).
    bool PeriodicChangeAfter(std::int64_t step) const { return periodicEvery_ > 0 && step % periodicEvery_ == 0; }
    std::int64_t StepsRun() const { return run_; }

private:
    std::int64_t maxBacklog_;
    std::int64_t periodicEvery_;
    std::int64_t run_ = 0;
    std::int64_t due_ = 0;
};

}  // namespace pellex
