/*
 * Writes a run's totals to a file named by the environment, replacing its old content; failure to
 * open it is silent.
 */
#include "app/SaverStats.h"

#include <cstdio>
#include <cstdlib>

namespace pellex {

void WriteSaverStats(long long ticks, long long frames, double seconds)
{
    const char* path = std::getenv("PELLEXSAVER_STATS");
    if (path == nullptr || path[0] == '\0') return;
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld %lld %.3f\n", ticks, frames, seconds);
        std::fclose(f);
    }
}

}  // namespace pellex
