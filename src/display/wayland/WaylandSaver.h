#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/wayland/OutputView.h"
#include "display/wayland/SeatInput.h"
#include "display/wayland/StepClock.h"
#include "settings/Settings.h"

struct wl_display;
struct wl_registry;

namespace pellex {

// The saver on a Wayland compositor that offers the layer shell: a surface
// above everything on every output, each with its own animation, all
// stepped by one clock in one poll loop. Input is handed to onKeyDown and
// onPointerMotion; what ends the saver is the caller's business.
class WaylandSaver {
public:
    struct Connection;
    // Connects to the compositor that WAYLAND_DISPLAY names (the default
    // socket without it) and reads what it offers.
    static Connection Connect();

    ~WaylandSaver();
    WaylandSaver(const WaylandSaver&) = delete;
    WaylandSaver& operator=(const WaylandSaver&) = delete;

    // Shows the saver on every output, and on outputs that come later, until
    // Stop(): true then. False when the connection was lost; Problem() says how.
    bool Run(const Settings& settings);
    // Called from a handler: the loop ends before the next step.
    void Stop() { stopping_ = true; }
    const std::string& Problem() const { return problem_; }

    std::function<void()> onKeyDown;
    // The pointer moved to (x, y) in the compositor's global coordinates.
    std::function<void(double x, double y)> onPointerMotion;
    // One more descriptor for the loop to wait on (a signal descriptor):
    // `ready` runs when it can be read.
    void WatchReadable(int fd, std::function<void()> ready)
    {
        extraFd_ = fd;
        extraReady_ = std::move(ready);
    }

    // Of the animation that ran longest, and over all outputs.
    long long TicksRun() const;
    long long FramesPresented() const;
    double SecondsRunning() const { return clock_.SecondsSinceStart(); }

private:
    explicit WaylandSaver(wl_display* display);

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    // Lists the globals and binds them; false when the connection broke.
    bool ReadGlobals();
    void AddOutput(std::uint32_t name, std::uint32_t version);
    void PointerMoved(wl_surface* surface, double x, double y);
    // Runs what came from the compositor and the clock, waiting up to
    // `timeoutMs` (-1: until something comes). False when the connection broke.
    bool Dispatch(int timeoutMs);
    std::string LostConnection() const;

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    WaylandGlobals globals_;
    std::uint32_t layerShellVersion_ = 0;
    bool globalsRead_ = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> earlyOutputs_;  // name, version
    std::vector<std::unique_ptr<OutputView>> views_;
    std::vector<std::unique_ptr<SeatInput>> seats_;
    StepClock clock_;
    std::uint32_t seed_;
    std::uint32_t outputsSeen_ = 0;
    bool stopping_ = false;
    int extraFd_ = -1;
    std::function<void()> extraReady_;
    std::string problem_;
};

struct WaylandSaver::Connection {
    std::unique_ptr<WaylandSaver> saver;  // null when none could be had
    bool compositorAnswered = false;      // one answered, but it cannot show the saver
    std::string problem;                  // why there is no saver
};

}  // namespace pellex
