#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/wayland/ShmBuffer.h"
#include "engine/AnimationDriver.h"
#include "render/PresentedSurface.h"
#include "settings/Settings.h"

struct wl_callback;
struct wl_compositor;
struct wl_output;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace pellex {

// What every output's view needs of the connection.
struct WaylandGlobals {
    wl_compositor* compositor = nullptr;
    std::uint32_t compositorVersion = 0;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    const Settings* settings = nullptr;  // set once the saver runs
};

// One output and what the saver shows on it: a layer surface above
// everything, covering the whole output, with one animation in the output's
// buffer pixels (its mode size, not its logical size, on a scaled output).
// Each step is drawn at once; frames go to the compositor when it asks for
// one, so at most one is ever queued, and hold the tiles changed since the
// last frame.
class OutputView {
public:
    // Takes ownership of the bound output.
    OutputView(const WaylandGlobals& globals, wl_output* output, std::uint32_t name, std::uint32_t version,
               std::uint32_t seed);
    ~OutputView();
    OutputView(const OutputView&) = delete;
    OutputView& operator=(const OutputView&) = delete;

    std::uint32_t Name() const { return name_; }
    wl_surface* Surface() const { return surface_; }
    // The output's top-left corner in the compositor's global (logical) space.
    int X() const { return x_; }
    int Y() const { return y_; }

    // Puts the layer surface up, once the output has told its properties
    // and the settings are there; later calls do nothing.
    void Show();
    // The compositor took the surface away: the animation is gone for good.
    bool Closed() const { return closed_; }

    void AddDueSteps(std::int64_t steps);
    bool StepDue() const { return driver_ && !closed_ && driver_->StepDue(); }
    // The next step, and a frame if the compositor waits for one.
    void RunStep();

    long long TicksRun() const { return driver_ ? driver_->StepsRun() : 0; }
    long long FramesPresented() const { return framesPresented_; }

private:
    static void OutputGeometry(void* data, wl_output* output, std::int32_t x, std::int32_t y, std::int32_t,
                               std::int32_t, std::int32_t, const char*, const char*, std::int32_t);
    static void OutputScale(void* data, wl_output* output, std::int32_t factor);
    static void OutputDone(void* data, wl_output* output);
    static void LogicalPosition(void* data, zxdg_output_v1* xdgOutput, std::int32_t x, std::int32_t y);
    static void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                         std::uint32_t height);
    static void LayerClosed(void* data, zwlr_layer_surface_v1* layer);
    static void FrameDone(void* data, wl_callback* callback, std::uint32_t time);

    // (Re)starts the animation when the surface's size in buffer pixels changed.
    void Fit();
    void Present();
    void Close();

    const WaylandGlobals& globals_;
    wl_output* output_;
    std::uint32_t name_;
    std::uint32_t version_;
    std::uint32_t seed_;
    zxdg_output_v1* xdgOutput_ = nullptr;
    bool described_ = false;  // the output sent its first `done`
    int x_ = 0;
    int y_ = 0;
    int scale_ = 1;

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    bool closed_ = false;
    int logicalWidth_ = 0;   // as configured; 0 before the first configure
    int logicalHeight_ = 0;
    int appliedScale_ = 0;

    std::unique_ptr<PresentedSurface> raster_;
    std::unique_ptr<AnimationDriver> driver_;
    std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
    wl_callback* frame_ = nullptr;  // the compositor has not yet asked for the next frame
    std::vector<PixelRect> changed_;
    long long framesPresented_ = 0;
};

}  // namespace pellex
