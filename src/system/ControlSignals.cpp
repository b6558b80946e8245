/*
 * Builds one signal set from kControlSignals, which both the early block and the later release
 * pass to sigprocmask, so the two cover the same signals.
 */
#include "system/ControlSignals.h"

namespace pellex {

sigset_t ControlSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kControlSignals) sigaddset(&set, s);
    return set;
}

void BlockControlSignals()
{
    const sigset_t set = ControlSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseControlSignals()
{
    const sigset_t set = ControlSignalSet();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace pellex
