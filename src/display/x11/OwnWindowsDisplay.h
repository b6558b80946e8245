#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "display/Display.h"
#include "display/x11/MonitorChanges.h"
#include "display/x11/SaverVisual.h"

struct xcb_connection_t;

namespace pellex {

class HiddenPointer;
class InputGrab;
class InputWatcher;
class MonitorLayout;
class X11Presenter;

// The saver on an X display in windows of its own: one unmanaged window
// above every other on each monitor, in device pixels, with the keyboard
// and the pointer grabbed and the pointer hidden. Monitors that come, go or
// change size are followed. Input comes from the windows and from a watcher
// of the server's raw input on a thread and a connection of its own, which
// sees a key also while the host is in the middle of a long tick.
class OwnWindowsDisplay final : public Display {
public:
    OwnWindowsDisplay();
    ~OwnWindowsDisplay() override;
    OwnWindowsDisplay(const OwnWindowsDisplay&) = delete;
    OwnWindowsDisplay& operator=(const OwnWindowsDisplay&) = delete;

    // Connects to $DISPLAY: a display that does not open, or a screen with
    // no visual of 15 bits or more in TrueColor, ends it here.
    std::optional<DisplayEnd> Start(OutputListener& outputs, InputSink& input) override;
    int Fd() const override;
    std::optional<DisplayEnd> Dispatch() override;
    void Flush() override;
    std::uint32_t* FrameMemory(OutputKey key, int width, int height) override;
    void Present(OutputKey key, const RasterSurface& frame, const std::vector<PixelRect>& changed) override;

private:
    struct Output;
    std::optional<DisplayEnd> AddOutput(const MonitorPlace& monitor);
    void RemoveOutput(std::uint32_t monitorId);
    std::optional<DisplayEnd> Follow();
    // One event of the display connection (an xcb_generic_event_t).
    void Handle(const void* event);
    Output* Find(OutputKey key);
    void SetProperties(std::uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    SaverVisual visual_;
    std::uint32_t pidAtom_ = 0;
    OutputListener* outputs_ = nullptr;
    InputSink* input_ = nullptr;
    std::unique_ptr<HiddenPointer> pointer_;
    std::unique_ptr<InputGrab> grab_;
    std::unique_ptr<MonitorLayout> layout_;
    std::vector<std::unique_ptr<Output>> windows_;  // the first holds the grabs
    OutputKey nextKey_ = 1;
    bool layoutChanged_ = false;
    std::unique_ptr<InputWatcher> watcher_;  // last: its thread ends before anything it reaches goes
};

}  // namespace pellex
