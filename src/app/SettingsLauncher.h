#pragma once

namespace pellex {

// Opens the settings dialog from its library, beside the program in a build
// tree or in the program's private library folder once installed, and
// returns the exit status: 1, with one line on stderr, when the library
// cannot be loaded.
int RunSettings(const char* programName);

}  // namespace pellex
