#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/wayland/ShmBuffer.h"
#include "render/DirtyTiles.h"
#include "render/RasterSurface.h"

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
};

// One output and the layer surface the saver shows on it: above everything,
// covering the whole output, in the output's buffer pixels (its mode size,
// not its logical size, on a scaled output). The host's frame is copied
// into a free buffer when the compositor asks for a frame, so at most one
// is ever queued and it holds the tiles changed since the last one.
class OutputView {
public:
    struct Events {
        // The surface's size in buffer pixels is known, or changed.
        std::function<void(int width, int height)> sized;
        // The compositor took the surface away for good.
        std::function<void()> closed;
        // The output's position changed (the pointer's is global).
        std::function<void()> moved;
    };

    // Takes ownership of the bound output.
    OutputView(const WaylandGlobals& globals, wl_output* output, std::uint32_t name, std::uint32_t version,
               Events events);
    ~OutputView();
    OutputView(const OutputView&) = delete;
    OutputView& operator=(const OutputView&) = delete;

    std::uint32_t Name() const { return name_; }
    wl_surface* Surface() const { return surface_; }
    // The output's top-left corner in the compositor's global (logical) space.
    int X() const { return x_; }
    int Y() const { return y_; }
    bool Closed() const { return closed_; }
    // Whether `sized` has run for the present size.
    bool Sized() const { return width_ > 0; }

    // Puts the layer surface up once the output has told its properties
    // and the display has started; later calls do nothing.
    void Show(bool started);

    // `frame` (the whole picture, alive until the next `sized` or the
    // view's end) changed in `changed`: shown with the next frame.
    void Present(const RasterSurface& frame, const std::vector<PixelRect>& changed);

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

    // New buffers, and `sized`, when the surface's size in buffer pixels changed.
    void Fit();
    // Commits the changed tiles if the compositor waits for a frame.
    void Commit();
    void Close();

    const WaylandGlobals& globals_;
    wl_output* output_;
    std::uint32_t name_;
    std::uint32_t version_;
    Events events_;
    zxdg_output_v1* xdgOutput_ = nullptr;
    bool described_ = false;  // the output sent its first `done`
    bool started_ = false;
    int x_ = 0;
    int y_ = 0;
    int scale_ = 1;

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    bool closed_ = false;
    int logicalWidth_ = 0;  // as configured; 0 before the first configure
    int logicalHeight_ = 0;
    int appliedScale_ = 0;
    int width_ = 0;  // in buffer pixels; 0 before the first fit
    int height_ = 0;

    const RasterSurface* frame_ = nullptr;  // the host's picture
    std::unique_ptr<DirtyTiles> pending_;   // changed since the last commit
    std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
    wl_callback* frameCallback_ = nullptr;  // the compositor has not yet asked for the next frame
    std::vector<PixelRect> changed_;
};

}  // namespace pellex
