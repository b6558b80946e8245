#include "settings/TickBound.h"

#include <algorithm>

namespace pellex {

Settings WithinTickBudget(Settings settings)
{
    // Speed is the number of sweeps a tick runs: 32767 would run 164 times
    // the dialog's fastest, far more than a 64-a-second tick can hold.
    settings.Speed = std::min(settings.Speed, kMaxStoredSpeed);
    // A pen wider than 500 fills the whole screen with every ring: up to
    // twice the work of the dialog's widest. A Diameter beyond 500 costs no
    // more than 500 does (the rings leave the screen), so it is kept.
    settings.LineWidth = std::min(settings.LineWidth, kMaxStoredLineWidth);
    return settings;
}

}  // namespace pellex
