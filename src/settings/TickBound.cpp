#include "settings/TickBound.h"

#include <algorithm>

namespace pellex {

Settings WithinTickBudget(Settings settings)
{
    // Speed is the number of sweeps a tick runs: 32767 would run 164 times
    // the dialog's fastest, far more than a 64-a-second tick can hold.
    settings.Speed = std::min(settings.Speed, kMaxStoredSpeed);
    return settings;
}

}  // namespace pellex
