/*
 * Turns the dialog's choice of platform into a display object and drives the saver's host on it
 * until the host's run returns. The display lives in the calling function's frame, so it outlasts
 * the host that borrows it. Failures become one line on standard error; the caller gets no status.
 */
#include "app/PreviewMode.h"

#include <exception>
#include <memory>
#include <string>

#include "display/wayland/WaylandDisplay.h"
#include "display/x11/OwnWindowsDisplay.h"
#include "engine/Mt19937Random.h"
#include "host/SaverHost.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

namespace {

// No signals of its own: those stay the dialog's. Nothing is written.
void RunHost(Display& display, const Settings& settings)
{
    SaverHost host(display, settings, nullptr, Mt19937Random::ClockSeed());
    host.Run();
}

}  // namespace

void RunPreview(const Settings& settings, PreviewPlatform platform)
{
    try {
        if (platform == PreviewPlatform::Wayland) {
            WaylandDisplay::Connection connection = WaylandDisplay::Connect();
            // A failed connection shows as an empty pointer with its reason in `problem`, so this
            // check must precede the dereference below.
            if (!connection.display) {
                WriteStderrWithoutWaiting("pellexsaver: " + connection.problem + "\n");
                return;
            }
            RunHost(*connection.display, settings);
        } else if (platform == PreviewPlatform::X11) {
            OwnWindowsDisplay display;
            RunHost(display, settings);
        } else {
            WriteStderrWithoutWaiting("pellexsaver: the preview needs the X11 or the Wayland platform\n");
        }
    } catch (const std::exception& e) {
        // Stopped here so that a failed preview does not unwind into the dialog.
        WriteStderrWithoutWaiting(std::string("pellexsaver: ") + e.what() + "\n");
    }
}

}  // namespace pellex
