#include "app/PreviewMode.h"

#include <exception>
#include <initializer_list>
#include <string>

#include "display/x11/OwnWindowsDisplay.h"
#include "engine/Mt19937Random.h"
#include "host/SaverHost.h"
#include "system/SignalFd.h"
#include "system/StderrWithoutWaiting.h"

namespace pellex {

void RunPreview(const Settings& settings)
{
    try {
        // The dialog's process keeps its signals as they are: a signal that
        // would end the dialog ends it during the preview too.
        SignalFd noSignals(std::initializer_list<int>{});
        // A connection of the saver's own, apart from the dialog's toolkit.
        OwnWindowsDisplay display;
        SaverHost host(display, settings, noSignals, Mt19937Random::ClockSeed());
        host.Run();
    } catch (const std::exception& e) {
        WriteStderrWithoutWaiting(std::string("pellexsaver: ") + e.what() + "\n");
    }
}

}  // namespace pellex
