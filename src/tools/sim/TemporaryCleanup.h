#pragma once
#include <string>

namespace pellex::sim {

// Temporary files that an interrupt (SIGINT, SIGTERM, SIGHUP) removes before
// the program ends as the signal would end it, so that stopping a long run
// leaves nothing behind. A signal that was ignored when the first file was
// remembered stays ignored.

// Returns a slot for ForgetTemporary; -1 when the path cannot be remembered.
int RememberTemporary(const std::string& path);
void ForgetTemporary(int slot);

}  // namespace pellex::sim
