#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/Display.h"
#include "display/wayland/OutputView.h"
#include "display/wayland/SeatInput.h"
#include "system/WakeupFd.h"

struct wl_display;
struct wl_event_queue;
struct wl_registry;

namespace pellex {

// The saver on a Wayland compositor that offers the layer shell: a surface
// above everything on every output, and on outputs that come later. Input
// is read on a thread of its own from a queue of its own, so that a key
// reaches the host also while a tick runs; the outputs' events are read on
// the host's thread.
class WaylandDisplay final : public Display {
public:
    struct Connection;
    // Connects to the compositor that WAYLAND_DISPLAY names (the default
    // socket without it) and reads what it offers.
    static Connection Connect();

    ~WaylandDisplay() override;
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    std::optional<DisplayEnd> Start(OutputListener& outputs, InputSink& input) override;
    int Fd() const override;
    std::optional<DisplayEnd> Dispatch() override;
    void Flush() override;
    std::uint32_t* FrameMemory(OutputKey key, int width, int height) override;
    void Present(OutputKey key, const RasterSurface& frame, const std::vector<PixelRect>& changed) override;

private:
    explicit WaylandDisplay(wl_display* display);

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    // Lists the globals and binds them; false when the connection broke.
    bool ReadGlobals();
    void AddOutput(std::uint32_t name, std::uint32_t version);
    void AddSeat(std::uint32_t name, std::uint32_t version);
    OutputView* View(OutputKey key) const;
    // Where each surface lies in global space, for the input thread.
    void NoteSurfaces();
    void PointerMoved(wl_surface* surface, double x, double y);
    void ReadInput();
    DisplayEnd LostConnection() const;

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    WaylandGlobals globals_;
    std::uint32_t layerShellVersion_ = 0;
    bool globalsRead_ = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> earlyOutputs_;  // name, version
    std::vector<std::unique_ptr<OutputView>> views_;
    bool placesChanged_ = true;
    OutputListener* outputs_ = nullptr;
    InputSink* input_ = nullptr;

    // The input thread's: its queue, the seats whose events come there, and
    // where the surfaces lie. The mutex is held by that thread while it
    // handles events, and by the host's thread while it changes these.
    wl_event_queue* inputQueue_ = nullptr;
    std::mutex inputMutex_;
    std::vector<std::unique_ptr<SeatInput>> seats_;
    struct SurfacePlace {
        wl_surface* surface;
        int x;
        int y;
    };
    std::vector<SurfacePlace> places_;
    WakeupFd inputQuit_;
    std::thread inputThread_;
};

struct WaylandDisplay::Connection {
    std::unique_ptr<WaylandDisplay> display;  // null when none could be had
    bool compositorAnswered = false;          // one answered, but it cannot show the saver
    std::string problem;                      // why there is no display
};

}  // namespace pellex
