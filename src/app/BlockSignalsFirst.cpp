#include "system/ControlSignals.h"

namespace {

// Runs before any library's initialisers and before main: the loader has
// only mapped and relocated the libraries by then.
void BlockBeforeLibrariesStart(int, char**, char**) { pellex::BlockControlSignals(); }

[[gnu::section(".preinit_array"), gnu::used]] void (*const kBlockBeforeLibrariesStart)(int, char**, char**) =
    &BlockBeforeLibrariesStart;

}  // namespace
