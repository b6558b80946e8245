#include "app/PreviewMode.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "app/SaverSession.h"
#include "display/CursorCounter.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

void RunPreview(const Settings& settings)
{
    if (QGuiApplication::primaryScreen() == nullptr) return;
    // The saver's windows are X11 windows; a dialog on Qt's Wayland platform
    // has no X connection to show them on.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        WriteStderrWithoutWaiting("pellexsaver: the preview needs the X11 platform (QT_QPA_PLATFORM=xcb)\n");
        return;
    }
    const QPointer<QWindow> focused = QGuiApplication::focusWindow();
    ShowCursor(false);
    {
        // A loop of its own: the saver's end must leave the dialog's loop and
        // the application running.
        QEventLoop loop;
        SaverSession session(settings, [&loop](int status) { loop.exit(status); });
        session.Start();
        loop.exec();
    }
    ShowCursor(true);
    // The saver took the focus to get the keys.
    if (focused) focused->requestActivate();
}

}  // namespace pellex
