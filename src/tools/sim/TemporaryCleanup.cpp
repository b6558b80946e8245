/*
 * Keeps a small fixed table of file paths and deletes the ones in use when a terminating signal
 * arrives. Remembering a path installs the handlers the first time and yields a slot number, which
 * the owner hands back to release the entry.
 */
#include "tools/sim/TemporaryCleanup.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>

namespace pellex::sim {

namespace {

// Plain memory that a signal handler may read: no allocation, no locks.
struct Slot {
    volatile std::sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
Slot gSlots[4];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (const Slot& slot : gSlots) {
        if (slot.used) unlink(slot.path);
    }
    // The signal is blocked while its handler runs, so the raised one takes effect on return, now
    // with the default action, and the parent sees a death by signal.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    raise(signal);
}

void InstallHandlersOnce()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal : kSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&handler.sa_mask);
        // Blocking the other two keeps a second signal from interrupting the deletions.
        for (const int other : kSignals) sigaddset(&handler.sa_mask, other);
        sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

int RememberTemporary(const std::string& path)
{
    if (path.size() >= PATH_MAX) return -1;
    InstallHandlersOnce();
    for (int k = 0; k < static_cast<int>(std::size(gSlots)); ++k) {
        Slot& slot = gSlots[k];
        if (slot.used) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used = 1;  // only once the path is complete
        return k;
    }
    return -1;
}

void ForgetTemporary(int slot)
{
    if (slot >= 0) gSlots[slot].used = 0;
}

}  // namespace pellex::sim
