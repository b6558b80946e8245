/*
 * Plays timer expiries into a StepSchedule and checks the step numbers it gives out. AddDue adds
 * to the backlog, Due tells whether a step is waiting and Take gives the next number, counting
 * from 1. When more than kMaxBacklogSteps are waiting, all but the last are skipped, but they
 * still count in the numbering.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationDriver.h"
#include "engine/StepSchedule.h"

namespace pellex::test {
namespace {

// One pass of a loop: the timer reports `expired` steps, then the loop takes
// at most `taken` of them (one a pass, as the host does, or more).
struct Pass {
    std::int64_t expired;
    int taken;
};

struct ScheduleCase {
    const char* name;
    std::vector<Pass> passes;
    std::vector<std::int64_t> stepsTaken;  // the numbers Take gave, in order
    bool dueAtEnd;
};

TEST(StepSchedule, TakesDueStepsOneAtATimeAndSkipsAheadAfterAStall)
{
    constexpr std::int64_t kBacklog = AnimationDriver::kMaxBacklogSteps;
    // In the last case two steps expire and step 1 is taken. Another kBacklog + 5 leave kBacklog +
    // 6 waiting, which is over the limit, so the next number is the last one due, kBacklog + 7.
    const std::vector<ScheduleCase> cases = {
        {"nothing due", {{0, 1}}, {}, false},
        {"one a pass", {{1, 1}, {1, 1}, {1, 1}}, {1, 2, 3}, false},
        {"a backlog is run over later passes", {{3, 1}, {0, 1}, {0, 1}}, {1, 2, 3}, false},
        {"one a pass leaves the rest due", {{3, 1}}, {1}, true},
        {"expiries add up", {{2, 0}, {2, 4}}, {1, 2, 3, 4}, false},
        {"64 behind: all run", {{kBacklog, int(kBacklog)}}, [] {
             std::vector<std::int64_t> all;
             for (std::int64_t i = 1; i <= kBacklog; ++i) all.push_back(i);
             return all;
         }(), false},
        {"65 behind: only the last", {{kBacklog + 1, 3}}, {kBacklog + 1}, false},
        {"a stall after a slow tick keeps the numbering", {{2, 1}, {kBacklog + 5, 2}}, {1, kBacklog + 7}, false},
    };
    for (const ScheduleCase& c : cases) {
        StepSchedule schedule(kBacklog, AnimationDriver::kPeriodicChangeSteps);
        std::vector<std::int64_t> taken;
        for (const Pass& pass : c.passes) {
            schedule.AddDue(pass.expired);
            // A pass may ask for more steps than are due, so Due is checked before each Take.
            for (int i = 0; i < pass.taken && schedule.Due(); ++i) taken.push_back(schedule.Take());
        }
        EXPECT_EQ(taken, c.stepsTaken) << c.name;
        EXPECT_EQ(schedule.Due(), c.dueAtEnd) << c.name;
    }
}

TEST(StepSchedule, ThePeriodicChangeFollowsEvery512thStep)
{
    const StepSchedule every512(AnimationDriver::kMaxBacklogSteps, AnimationDriver::kPeriodicChangeSteps);
    // An interval of 0 turns the periodic change off, for multiples of 512 too.
    const StepSchedule never(AnimationDriver::kMaxBacklogSteps, 0);
    const struct {
        std::int64_t step;
        bool change;
    } cases[] = {{1, false}, {511, false}, {512, true}, {513, false}, {1024, true}, {512 * 1000, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(every512.PeriodicChangeAfter(c.step), c.change) << c.step;
        EXPECT_FALSE(never.PeriodicChangeAfter(c.step)) << c.step;
    }
}

TEST(StepSchedule, ResetNumbersFromOneAndForgetsTheBacklog)
{
    StepSchedule schedule(AnimationDriver::kMaxBacklogSteps, AnimationDriver::kPeriodicChangeSteps);
    schedule.AddDue(10);
    schedule.Take();
    // Nine steps are still waiting here and the next number would be 2; Reset must clear both.
    schedule.Reset();
    EXPECT_FALSE(schedule.Due());
    schedule.AddDue(1);
    EXPECT_EQ(schedule.Take(), 1);
}

}  // namespace
}  // namespace pellex::test
