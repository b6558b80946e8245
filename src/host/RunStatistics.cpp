/*
 * Writes a finished run's animation counts as text to a file the environment names.
 */
#include "host/RunStatistics.h"

#include <cstdio>
#include <cstdlib>

namespace pellex {

void WriteRunStatistics(const std::vector<AnimationCounts>& animations, double seconds)
{
    const char* path = std::getenv("PELLEXSAVER_STATS");
    if (path == nullptr || path[0] == '\0') return;
    // Mode "w" replaces an earlier file; a failed open is silent.
    if (std::FILE* f = std::fopen(path, "w")) {
        for (const AnimationCounts& a : animations) std::fprintf(f, "%lld %lld %.3f\n", a.ticks, a.frames, seconds);
        std::fclose(f);
    }
}

}  // namespace pellex
