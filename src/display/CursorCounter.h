#pragma once

namespace pellex {

// The pointer's display counter: ShowCursor(false) lowers it, ShowCursor(true)
// raises it, and the pointer is hidden over the program's windows while the
// counter is below zero. Needs a QGuiApplication. Returns the new count.
int ShowCursor(bool show);

}  // namespace pellex
