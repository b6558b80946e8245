/*
 * Shows frames on one Wayland output through an overlay layer surface. The surface is created once
 * the output is described and a start was requested; the compositor's configure then brings the
 * size, from which Fit() makes the buffers and reports the pixel size. Present() gathers changed
 * rectangles in pending_, and Commit() sends them when no frame callback is outstanding and a
 * buffer is free. Otherwise they wait for FrameDone() or a buffer release to call Commit() again.
 */
#include "display/wayland/OutputView.h"

#include <cstdio>
#include <exception>

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace pellex {

namespace {

// libwayland aborts on an event whose handler is null, so events of no interest here still get an
// empty function.
void ModeIgnored(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void NameIgnored(void*, wl_output*, const char*) {}
void XdgSizeIgnored(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
void XdgDoneIgnored(void*, zxdg_output_v1*) {}
void XdgTextIgnored(void*, zxdg_output_v1*, const char*) {}

}  // namespace

OutputView::OutputView(const WaylandGlobals& globals, wl_output* output, std::uint32_t name, std::uint32_t version,
                       Events events)
    : globals_(globals), output_(output), name_(name), version_(version), events_(std::move(events))
{
    // libwayland keeps the pointer to this table, not a copy, so it has to outlive the
    // constructor.
    static const wl_output_listener listener = {
        .geometry = &OutputView::OutputGeometry,
        .mode = ModeIgnored,
        .done = &OutputView::OutputDone,
        .scale = &OutputView::OutputScale,
        .name = NameIgnored,
        .description = NameIgnored,
    };
    wl_output_add_listener(output_, &listener, this);
    if (globals_.xdgOutputs != nullptr) {
        static const zxdg_output_v1_listener xdgListener = {
            .logical_position = &OutputView::LogicalPosition,
            .logical_size = XdgSizeIgnored,
            .done = XdgDoneIgnored,
            .name = XdgTextIgnored,
            .description = XdgTextIgnored,
        };
        xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(globals_.xdgOutputs, output_);
        zxdg_output_v1_add_listener(xdgOutput_, &xdgListener, this);
    }
    // Before version 2 there is no `done`: what the output says comes at once.
    if (version_ < 2) described_ = true;
}

OutputView::~OutputView()
{
    Close();
    if (xdgOutput_ != nullptr) zxdg_output_v1_destroy(xdgOutput_);
    // The release request exists from version 3 on; before that only the client's own proxy can be
    // destroyed.
    if (version_ >= 3) {
        wl_output_release(output_);
    } else {
        wl_output_destroy(output_);
    }
}

void OutputView::OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                                std::int32_t, const char*, const char*, std::int32_t)
{
    auto* self = static_cast<OutputView*>(data);
    // The compositor's layout position; xdg-output's logical one wins when
    // there, as this one is in the output's own pixels on some compositors.
    if (self->xdgOutput_ == nullptr) {
        self->x_ = x;
        self->y_ = y;
        if (self->events_.moved) self->events_.moved();
    }
}

void OutputView::LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y)
{
    auto* self = static_cast<OutputView*>(data);
    self->x_ = x;
    self->y_ = y;
    if (self->events_.moved) self->events_.moved();
}

void OutputView::OutputScale(void* data, wl_output*, std::int32_t factor)
{
    // Only noted here; Fit() applies it. A factor of zero or less would give an empty size, so it
    // counts as 1.
    static_cast<OutputView*>(data)->scale_ = factor > 0 ? factor : 1;
}

void OutputView::OutputDone(void* data, wl_output*)
{
    auto* self = static_cast<OutputView*>(data);
    self->described_ = true;
    // Passing started_ back changes nothing in it: a surface appears here only if Show(true) came
    // before the description was complete.
    self->Show(self->started_);
    self->Fit();
}

// Works in either order of description and start request. A request sticks, so Show(false) does
// not take it back, and a repeated call finds layer_ set and does nothing.
void OutputView::Show(bool started)
{
    started_ = started_ || started;
    if (layer_ != nullptr || closed_ || !described_ || !started_) return;
    surface_ = wl_compositor_create_surface(globals_.compositor);
    layer_ = zwlr_layer_shell_v1_get_layer_surface(globals_.layerShell, surface_, output_,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "pellexsaver");
    // Size 0x0 held to all four edges: the compositor gives the whole output.
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Over panels too, whatever room they keep for themselves.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    static const zwlr_layer_surface_v1_listener listener = {
        .configure = &OutputView::Configure,
        .closed = &OutputView::LayerClosed,
    };
    zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
    // This first commit carries no buffer: the layer shell protocol wants it so, and allows a
    // buffer only after the configure that answers it.
    wl_surface_commit(surface_);
}

void OutputView::Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                           std::uint32_t height)
{
    auto* self = static_cast<OutputView*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    self->logicalWidth_ = static_cast<int>(width);
    self->logicalHeight_ = static_cast<int>(height);
    // Fit() may close the view on failure, and a Present() from within its sized event would
    // already have committed; hence the checks below.
    self->Fit();
    // A configure wants a commit even when nothing changed.
    if (self->frameCallback_ == nullptr && self->surface_ != nullptr && !self->closed_) {
        wl_surface_commit(self->surface_);
    }
}

void OutputView::LayerClosed(void* data, zwlr_layer_surface_v1*)
{
    auto* self = static_cast<OutputView*>(data);
    self->Close();
    // Set before the event goes out, so a Show() or Present() from its handler does nothing.
    self->closed_ = true;
    if (self->events_.closed) self->events_.closed();
}

// May run more than once, as each handle is null afterwards. It leaves closed_ alone; callers that
// want the view to stay down set it themselves.
void OutputView::Close()
{
    if (frameCallback_ != nullptr) wl_callback_destroy(frameCallback_);
    frameCallback_ = nullptr;
    frame_ = nullptr;
    pending_.reset();
    buffers_ = {};
    // The layer role goes before the wl_surface it was given to, as the protocol expects.
    if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    layer_ = nullptr;
    surface_ = nullptr;
}

void OutputView::Fit()
{
    if (layer_ == nullptr || closed_ || logicalWidth_ <= 0 || logicalHeight_ <= 0) return;
    const int width = logicalWidth_ * scale_;
    const int height = logicalHeight_ * scale_;
    // The scale is compared too: 1920x1080 at scale 1 and 960x540 at scale 2 need the same pixels,
    // but another buffer scale and opaque region.
    if (width == width_ && height == height_ && appliedScale_ == scale_) return;
    if (frameCallback_ != nullptr) wl_callback_destroy(frameCallback_);
    frameCallback_ = nullptr;
    // The old frame has the old size and must not be copied into the new buffers; Commit() does
    // nothing until Present() sets a frame again.
    frame_ = nullptr;
    buffers_ = {};
    try {
        pending_ = std::make_unique<DirtyTiles>(width, height);
        for (auto& buffer : buffers_) {
            buffer = std::make_unique<ShmBuffer>(globals_.shm, width, height);
            buffer->onRelease = [this] { Commit(); };
        }
    } catch (const std::exception& e) {
        // Only this output goes without: the others keep their animations.
        std::fprintf(stderr, "pellexsaver: %s\n", e.what());
        Close();
        closed_ = true;
        if (events_.closed) events_.closed();
        return;
    }
    if (globals_.compositorVersion >= 3) wl_surface_set_buffer_scale(surface_, scale_);
    // Nothing below it needs drawing.
    wl_region* opaque = wl_compositor_create_region(globals_.compositor);
    // Regions are in surface coordinates, hence the logical size and not the pixel size.
    wl_region_add(opaque, 0, 0, logicalWidth_, logicalHeight_);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
    appliedScale_ = scale_;
    width_ = width;
    height_ = height;
    // Comes last, when size, scale and buffers agree, since the handler may present at once.
    if (events_.sized) events_.sized(width, height);
}

void OutputView::Present(const RasterSurface& frame, const std::vector<PixelRect>& changed)
{
    if (closed_ || !pending_) return;
    frame_ = &frame;
    // Rectangles add up across calls, so several presents made during a wait go out as one commit
    // with the newest frame's pixels.
    for (const PixelRect& r : changed) pending_->Mark(r);
    Commit();
}

void OutputView::Commit()
{
    if (frame_ == nullptr || closed_ || frameCallback_ != nullptr) return;
    ShmBuffer* target = nullptr;
    for (auto& buffer : buffers_) {
        if (!buffer->Busy()) {
            target = buffer.get();
            break;
        }
    }
    if (target == nullptr) return;  // the next release commits
    // Taken only now that a buffer is free; emptied earlier, pending_ would lose the changes on
    // the return above.
    pending_->TakeInto(changed_);
    if (changed_.empty()) return;
    // The changes are marked in every buffer, not just the target, because the others lack them
    // too and need them when their turn comes.
    for (auto& buffer : buffers_) {
        for (const PixelRect& r : changed_) buffer->Stale().Mark(r);
    }
    target->CatchUp(frame_->Pixels());

    wl_surface_attach(surface_, target->Handle(), 0, 0);
    target->MarkBusy();
    for (const PixelRect& r : changed_) {
        // Damage in buffer pixels, the rectangles' own unit, exists from version 4 of the surface
        // on.
        if (globals_.compositorVersion >= 4) {
            wl_surface_damage_buffer(surface_, r.left, r.top, r.Width(), r.Height());
        } else {
            // Surface coordinates, rounded outward.
            const int left = r.left / scale_;
            // At scale 2, top 3 gives 1 and bottom 8 gives (8 + 1) / 2 = 4: height 3, which covers
            // pixel rows 2 to 7.
            const int top = r.top / scale_;
            wl_surface_damage(surface_, left, top, (r.right + scale_ - 1) / scale_ - left,
                              (r.bottom + scale_ - 1) / scale_ - top);
        }
    }
    static const wl_callback_listener listener = {.done = &OutputView::FrameDone};
    // Requested before the commit, since the callback belongs to the state that the commit
    // applies.
    frameCallback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frameCallback_, &listener, this);
    wl_surface_commit(surface_);
}

void OutputView::FrameDone(void* data, wl_callback* callback, std::uint32_t)
{
    auto* self = static_cast<OutputView*>(data);
    wl_callback_destroy(callback);
    // Cleared first, or Commit() would return at its check and leave the gathered changes waiting.
    self->frameCallback_ = nullptr;
    self->Commit();
}

}  // namespace pellex
