#pragma once

namespace pellex {

// With PELLEXSAVER_STATS naming a file, writes one line "ticks frames
// seconds" there, for benchmarks; does nothing otherwise.
void WriteSaverStats(long long ticks, long long frames, double seconds);

}  // namespace pellex
