#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/SaverContext.h"
#include "core/SaverState.h"

namespace pellex {

// Circles 1..CirclesInPlay(s) take part in a sweep. Number outside 1..20 can
// only come from a hand-edited store: above 20 there are no cells, below 1 no
// circle is in play.
inline int CirclesInPlay(const SaverState& s)
{
    return std::clamp<int>(s.Number, 0, kMaxCircles);
}

// Raises StepCount by one. Saturates instead of wrapping, so that a Speed
// near the 16-bit limit still ends the tick.
inline void CountStep(SaverState& s)
{
    if (s.StepCount < std::numeric_limits<std::int16_t>::max()) ++s.StepCount;
}

// Whether another sweep runs. Rules that count circle steps would never end
// a tick with no circle in play, so such a tick sweeps nothing.
inline bool SweepBudgetLeft(const SaverState& s) { return s.StepCount < s.Speed; }
inline bool CircleStepBudgetLeft(const SaverState& s)
{
    return s.StepCount < s.Speed && CirclesInPlay(s) > 0;
}

// The tests that stand between sweeps: the budget, and whether the tick is
// to be cut short (one relaxed load: the flag orders nothing else).
inline bool StopRequested(const SaverContext& c)
{
    return c.stopRequested != nullptr && c.stopRequested->load(std::memory_order_relaxed);
}
inline bool SweepBudgetLeft(const SaverContext& c) { return !StopRequested(c) && SweepBudgetLeft(c.s); }
inline bool CircleStepBudgetLeft(const SaverContext& c) { return !StopRequested(c) && CircleStepBudgetLeft(c.s); }

}  // namespace pellex
