#pragma once
#include <csignal>

namespace pellex {

// The signals a daemon sends the saver: SIGTERM, SIGINT and SIGHUP end it,
// SIGUSR1 starts the animation afresh. They are blocked from the first
// instruction of the program on, so that one sent while the libraries are
// still being set up waits for the saver's own handling instead of killing
// it; a SignalFd then takes them over.
inline constexpr int kControlSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1};

sigset_t ControlSignalSet();
// Async-signal-safe and allocation-free: fit to run before main.
void BlockControlSignals();
// For the paths that read no signal descriptor (the dialog): the signals
// unblocked, their actions as inherited, so that one already pending acts
// now, as it would have without the early block.
void ReleaseControlSignals();

}  // namespace pellex
