#pragma once
#include <vector>

namespace pellex {

// What one animation did over a run: the ticks it ran and the frames (sets of
// changed pixels) it handed to the display.
struct AnimationCounts {
    long long ticks = 0;
    long long frames = 0;
};

// With PELLEXSAVER_STATS naming a file, writes one line "ticks frames
// seconds" per animation there (in the order the outputs came; `seconds` is
// the run's, the same on every line), for the benchmarks; nothing otherwise.
void WriteRunStatistics(const std::vector<AnimationCounts>& animations, double seconds);

}  // namespace pellex
