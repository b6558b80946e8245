#pragma once

namespace pellex {

// Routes Qt's own messages through a handler that prints each distinct
// message once, a bounded number of them in all, and never waits on standard
// error: a warning repeated on every tick or paint must neither flood the
// log nor stall the saver.
void InstallQuietMessageHandler();

}  // namespace pellex
