#include "display/CursorCounter.h"

#include <QCursor>
#include <QGuiApplication>

namespace pellex {

namespace {

int displayCount = 0;

}  // namespace

int ShowCursor(bool show)
{
    const bool wasHidden = displayCount < 0;
    displayCount += show ? 1 : -1;
    const bool hidden = displayCount < 0;
    // A blank override cursor reaches every window of the program, also
    // those created after it.
    if (hidden && !wasHidden) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (!hidden && wasHidden) QGuiApplication::restoreOverrideCursor();
    return displayCount;
}

}  // namespace pellex
