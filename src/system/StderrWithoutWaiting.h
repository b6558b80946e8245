#pragma once
#include <string_view>

namespace pellex {

// Writes `text` to standard error without ever waiting: what the pipe, the
// terminal or the socket behind it cannot take at once is dropped. A saver
// started by an idle tool may have its standard error on a pipe that nobody
// reads; a blocked write there would freeze the saver where no key ends it.
// Safe to call from any thread.
void WriteStderrWithoutWaiting(std::string_view text);

}  // namespace pellex
