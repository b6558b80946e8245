/*
 * Runs the saver on a Wayland compositor in one poll loop. Connect opens the connection, makes two
 * roundtrips to bind globals and outputs, and hands back a saver only if the layer shell,
 * wl_compositor and wl_shm were all found. Run then alternates between stepping the views and
 * Dispatch, which polls the compositor, the step clock and one extra descriptor and calls the
 * handlers. The registry callbacks change the lists of views and seats during dispatch, so outputs
 * and seats can come and go while Run loops.
 */
#include "display/wayland/WaylandSaver.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <poll.h>
#include <wayland-client.h>

#include "engine/Mt19937Random.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "system/QuotedText.h"

namespace pellex {

namespace {

std::string DisplayName()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && name[0] != '\0' ? name : "wayland-0";
}

}  // namespace

WaylandSaver::Connection WaylandSaver::Connect()
{
    Connection result;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        result.problem = "cannot connect to the Wayland display " + QuotedForMessage(DisplayName(), std::string::npos) + ": " + std::strerror(errno);
        return result;
    }
    std::unique_ptr<WaylandSaver> saver;
    // If the constructor throws, no destructor runs, so the handler closes the connection itself.
    // Afterwards the saver owns it, and a return that drops the saver disconnects through the
    // destructor.
    try {
        saver.reset(new WaylandSaver(display));
    } catch (const std::exception& e) {
        wl_display_disconnect(display);
        result.problem = e.what();
        return result;
    }
    if (!saver->ReadGlobals()) {
        result.problem = saver->LostConnection();
        return result;
    }
    // Set before the checks below, so a caller can tell a compositor that lacks a needed global
    // from one that could not be reached.
    result.compositorAnswered = true;
    if (saver->globals_.layerShell == nullptr) {
        result.problem = "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1)";
    } else if (saver->globals_.compositor == nullptr || saver->globals_.shm == nullptr) {
        result.problem = "the Wayland compositor offers no wl_compositor or wl_shm";
    } else {
        result.saver = std::move(saver);
    }
    return result;
}

WaylandSaver::WaylandSaver(wl_display* display) : display_(display), seed_(Mt19937Random::ClockSeed())
{
    // Static because libwayland keeps the pointer to the listener, not a copy. Its events first
    // arrive in ReadGlobals' roundtrip.
    static const wl_registry_listener listener = {.global = &WaylandSaver::Global,
                                                  .global_remove = &WaylandSaver::GlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

bool WaylandSaver::ReadGlobals()
{
    if (wl_display_roundtrip(display_) < 0) return false;
    // Outputs are bound once every global is known, so that each gets its
    // logical position if the compositor has xdg-output, whatever the order.
    globalsRead_ = true;
    for (const auto& [name, version] : earlyOutputs_) AddOutput(name, version);
    earlyOutputs_.clear();
    // The outputs' and seats' first answers.
    return wl_display_roundtrip(display_) >= 0;
}

WaylandSaver::~WaylandSaver()
{
    // Views and seats go first, while the globals and the connection are still there;
    // disconnecting has to come last.
    views_.clear();
    seats_.clear();
    if (globals_.xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(globals_.xdgOutputs);
    if (globals_.layerShell != nullptr) {
        // The destroy request exists from version 3 on. For an older binding only the client's
        // proxy is freed, as sending the request would be a protocol error.
        if (layerShellVersion_ >= 3) {
            zwlr_layer_shell_v1_destroy(globals_.layerShell);
        } else {
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
        }
    }
    if (globals_.shm != nullptr) wl_shm_destroy(globals_.shm);
    if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

void WaylandSaver::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version)
{
    auto* self = static_cast<WaylandSaver*>(data);
    const std::string_view which(interface);
    // Binds the lower of the offered and the supported version: with a limit of 4, an offer of 6
    // binds 4 and an offer of 2 binds 2. Asking for more than is offered is a protocol error.
    const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    if (which == wl_compositor_interface.name && self->globals_.compositor == nullptr) {
        self->globals_.compositorVersion = std::min(version, 4u);
        self->globals_.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (which == wl_shm_interface.name && self->globals_.shm == nullptr) {
        self->globals_.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (which == zwlr_layer_shell_v1_interface.name && self->globals_.layerShell == nullptr) {
        self->layerShellVersion_ = std::min(version, 4u);
        self->globals_.layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (which == zxdg_output_manager_v1_interface.name && self->globals_.xdgOutputs == nullptr) {
        self->globals_.xdgOutputs = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
    } else if (which == wl_seat_interface.name) {
        auto seat = std::make_unique<SeatInput>(static_cast<wl_seat*>(bind(&wl_seat_interface, 5)), name);
        // onKeyDown is looked up when a key comes, so the caller can set it after Connect, when
        // seats already exist.
        seat->onKeyDown = [self] {
            if (self->onKeyDown) self->onKeyDown();
        };
        seat->onMotion = [self](wl_surface* surface, double x, double y) { self->PointerMoved(surface, x, y); };
        self->seats_.push_back(std::move(seat));
    } else if (which == wl_output_interface.name) {
        if (self->globalsRead_) {
            self->AddOutput(name, version);
        } else {
            self->earlyOutputs_.emplace_back(name, version);
        }
    }
}

// Seeds wrap modulo 2^32, and the count does not drop when an output goes: of two outputs, one
// unplugged and plugged in again gets the seed of a third.
void WaylandSaver::AddOutput(std::uint32_t name, std::uint32_t version)
{
    const std::uint32_t bound = std::min(version, 3u);
    auto* output = static_cast<wl_output*>(wl_registry_bind(registry_, name, &wl_output_interface, bound));
    // The first output's animation takes the clock's seed as a lone screen's
    // would; each further one a seed of its own.
    const std::uint32_t seed = seed_ + outputsSeen_++ * 0x9E3779B9u;
    views_.push_back(std::make_unique<OutputView>(globals_, output, name, bound, seed));
    views_.back()->Show();
}

void WaylandSaver::GlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* self = static_cast<WaylandSaver*>(data);
    // The registry name alone does not say what kind of global left, so both lists are searched; a
    // name in neither changes nothing.
    std::erase_if(self->views_, [name](const auto& view) { return view->Name() == name; });
    std::erase_if(self->seats_, [name](const auto& seat) { return seat->Name() == name; });
}

// Adds the view's origin to a position on its surface: 10.5 on a view at X 1920 is reported as
// 1930.5. Motion on a surface of no view is dropped.
void WaylandSaver::PointerMoved(wl_surface* surface, double x, double y)
{
    for (const auto& view : views_) {
        if (view->Surface() == surface) {
            if (onPointerMotion) onPointerMotion(view->X() + x, view->Y() + y);
            return;
        }
    }
}

bool WaylandSaver::Run(const Settings& settings)
{
    // Only the address is kept, so the settings must outlive their use by the views. It is set
    // before they are shown.
    globals_.settings = &settings;
    clock_.Start();
    for (const auto& view : views_) view->Show();
    while (!stopping_) {
        // One step of each animation that is due, then a look at input
        // before the next: a late animation catches up without making the
        // saver deaf to a key.
        bool due = false;
        // Each view runs at most one step a pass. For a lone view with 3 steps due, the first two
        // passes poll without waiting because steps remain; the third runs the last and may sleep
        // until something comes.
        for (const auto& view : views_) {
            if (view->StepDue()) view->RunStep();
            due = due || view->StepDue();
        }
        if (!Dispatch(due ? 0 : -1)) {
            problem_ = LostConnection();
            return false;
        }
        // Every surface taken away and none to come: nothing is left to dismiss.
        if (!views_.empty() && std::all_of(views_.begin(), views_.end(), [](const auto& v) { return v->Closed(); })) {
            // With no output at all the loop goes on waiting for one: all_of holds for an empty
            // list too, hence the separate test.
            break;
        }
    }
    return true;
}

bool WaylandSaver::Dispatch(int timeoutMs)
{
    // A read can only be prepared while the queue is empty, so pending events are handled first.
    // Once prepared, each path below has to read or cancel.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
    }
    // The compositor may be slow to take what we send: wait for room then.
    const int flushed = wl_display_flush(display_);
    if (flushed < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        return false;
    }
    pollfd fds[3] = {
        {wl_display_get_fd(display_), static_cast<short>(POLLIN | (flushed < 0 ? POLLOUT : 0)), 0},
        {clock_.Fd(), POLLIN, 0},
        {extraFd_, POLLIN, 0},  // a negative descriptor is skipped
    };
    if (::poll(fds, 3, timeoutMs) < 0 && errno != EINTR) {
        wl_display_cancel_read(display_);
        return false;
    }
    // A hang-up or error also goes to the read, which then reports the failure. POLLOUT alone only
    // wakes the poll, and the next call flushes the rest.
    if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        wl_display_cancel_read(display_);
    }
    if ((fds[1].revents & POLLIN) != 0) {
        const std::int64_t steps = clock_.TakeExpired();
        if (steps > 0) {
            for (const auto& view : views_) view->AddDueSteps(steps);
        }
    }
    if ((fds[2].revents & POLLIN) != 0 && extraReady_) extraReady_();
    return wl_display_dispatch_pending(display_) >= 0;
}

std::string WaylandSaver::LostConnection() const
{
    std::string text = "lost the connection to the Wayland compositor";
    const int error = wl_display_get_error(display_);
    // EPROTO means the compositor rejected a request, and then the interface and error code are
    // known. An error of 0 leaves the text without a cause in brackets.
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        text += " (protocol error " + std::to_string(code) + " on " +
                (interface != nullptr ? interface->name : "an unknown object") + ")";
    } else if (error != 0) {
        text += std::string(" (") + std::strerror(error) + ")";
    }
    return text;
}

long long WaylandSaver::TicksRun() const
{
    long long ticks = 0;
    // The largest, not the sum: views with 100 and 40 ticks give 100, while FramesPresented adds
    // up. A view already removed counts in neither.
    for (const auto& view : views_) ticks = std::max(ticks, view->TicksRun());
    return ticks;
}

long long WaylandSaver::FramesPresented() const
{
    long long frames = 0;
    for (const auto& view : views_) frames += view->FramesPresented();
    return frames;
}

}  // namespace pellex
