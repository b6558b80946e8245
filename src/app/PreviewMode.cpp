#include "app/PreviewMode.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "app/SaverSession.h"
#include "display/CursorCounter.h"
#include "display/wayland/WaylandDisplay.h"
#include "engine/Mt19937Random.h"
#include "host/SaverHost.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

namespace {

void RunWaylandPreview(const Settings& settings)
{
    WaylandDisplay::Connection connection = WaylandDisplay::Connect();
    if (!connection.display) {
        WriteStderrWithoutWaiting("pellexsaver: " + connection.problem + "\n");
        return;
    }
    // No signals of its own: those stay the dialog's. Nothing is written.
    SaverHost host(*connection.display, settings, nullptr, Mt19937Random::ClockSeed());
    host.Run();
}

}  // namespace

void RunPreview(const Settings& settings)
{
    if (QGuiApplication::primaryScreen() == nullptr) return;
    const QPointer<QWindow> focused = QGuiApplication::focusWindow();
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // The saver's own host on a connection of its own to the dialog's
        // compositor; the dialog waits, as it does for the X11 preview.
        RunWaylandPreview(settings);
        if (focused) focused->requestActivate();
        return;
    }
    // The X11 saver's windows need an X connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        WriteStderrWithoutWaiting("pellexsaver: the preview needs the X11 or the Wayland platform\n");
        return;
    }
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
