/*
 * Connects to the compositor, keeps a view for each output and a SeatInput for each seat, and
 * passes their events to the host's OutputListener and InputSink. Connect must succeed before
 * Start, which supplies the two receivers and starts the input thread; after that the host calls
 * Dispatch, Present and Flush. Output events are handled in Dispatch, while seat events have their
 * own queue and are handled in ReadInput on the input thread. inputMutex_ guards what the two
 * share: the seats and places_, a copy of the surfaces' positions that lets pointer motion be
 * reported in global coordinates.
 */
#include "display/wayland/WaylandDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <poll.h>
#include <wayland-client.h>

#include "system/QuotedText.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace pellex {

namespace {

// Serves the error message only; the connection itself is made with nullptr, which leaves the
// choice of display to libwayland.
std::string DisplayName()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && name[0] != '\0' ? name : "wayland-0";
}

}  // namespace

WaylandDisplay::Connection WaylandDisplay::Connect()
{
    Connection result;
    wl_display* connection = wl_display_connect(nullptr);
    if (connection == nullptr) {
        result.problem = "cannot connect to the Wayland display " + QuotedForMessage(DisplayName(), std::string::npos) +
                         ": " + std::strerror(errno);
        return result;
    }
    std::unique_ptr<WaylandDisplay> display;
    try {
        display.reset(new WaylandDisplay(connection));
    } catch (const std::exception& e) {
        // A constructor that throws never gets its destructor run, so the connection is closed by
        // hand. Once the object exists, its destructor disconnects, also on the early returns
        // below.
        wl_display_disconnect(connection);
        result.problem = e.what();
        return result;
    }
    if (!display->ReadGlobals()) {
        result.problem = display->LostConnection().line;
        return result;
    }
    // Set before the checks for missing globals, so a caller can tell a compositor that lacks
    // something from one that could not be reached. In both cases `problem` holds the reason.
    result.compositorAnswered = true;
    if (display->globals_.layerShell == nullptr) {
        result.problem = "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1)";
    } else if (display->globals_.compositor == nullptr || display->globals_.shm == nullptr) {
        result.problem = "the Wayland compositor offers no wl_compositor or wl_shm";
    } else {
        result.display = std::move(display);
    }
    return result;
}

WaylandDisplay::WaylandDisplay(wl_display* display) : display_(display)
{
    // A separate queue lets the input thread handle seat events without running the output
    // handlers, which stay on the default queue.
    inputQueue_ = wl_display_create_queue(display_);
    static const wl_registry_listener listener = {.global = &WaylandDisplay::Global,
                                                  .global_remove = &WaylandDisplay::GlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

bool WaylandDisplay::ReadGlobals()
{
    // The compositor answers the round trip after announcing its globals, so Global has run for
    // each of them when this returns.
    if (wl_display_roundtrip(display_) < 0) return false;
    // Outputs are bound once every global is known, so that each gets its
    // logical position if the compositor has xdg-output, whatever the order.
    globalsRead_ = true;
    for (const auto& [name, version] : earlyOutputs_) AddOutput(name, version);
    earlyOutputs_.clear();
    // The outputs' and seats' first answers.
    return wl_display_roundtrip(display_) >= 0;
}

WaylandDisplay::~WaylandDisplay()
{
    // The thread goes first, since it uses the seats, their queue and the connection. It does not
    // exist if Start was never called. After it, objects go before what they were made from: views
    // and seats, then the globals, the queue once no seat is left on it, and the connection last.
    if (inputThread_.joinable()) {
        inputQuit_.Wake();
        inputThread_.join();
    }
    views_.clear();
    seats_.clear();
    if (globals_.xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(globals_.xdgOutputs);
    if (globals_.layerShell != nullptr) {
        // The protocol has a destroy request only from version 3 on. For an older one, just the
        // client's side is freed.
        if (layerShellVersion_ >= 3) {
            zwlr_layer_shell_v1_destroy(globals_.layerShell);
        } else {
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
        }
    }
    if (globals_.shm != nullptr) wl_shm_destroy(globals_.shm);
    if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
    wl_registry_destroy(registry_);
    wl_event_queue_destroy(inputQueue_);
    wl_display_disconnect(display_);
}

void WaylandDisplay::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version)
{
    auto* self = static_cast<WaylandDisplay*>(data);
    const std::string_view which(interface);
    // Binds at the lower of what the compositor offers and what this code handles: an offer of 6
    // with a highest of 4 binds 4, and an offer of 3 binds 3.
    const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    // The first of each shared global is kept and a second one ignored, while seats and outputs
    // may come in any number.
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
        self->AddSeat(name, version);
    } else if (which == wl_output_interface.name) {
        // Outputs announced during the first round trip wait in earlyOutputs_; one plugged in
        // later is added at once.
        if (self->globalsRead_) {
            self->AddOutput(name, version);
        } else {
            self->earlyOutputs_.emplace_back(name, version);
        }
    }
}

void WaylandDisplay::AddOutput(std::uint32_t name, std::uint32_t version)
{
    const std::uint32_t bound = std::min(version, 3u);
    auto* output = static_cast<wl_output*>(wl_registry_bind(registry_, name, &wl_output_interface, bound));
    OutputView::Events events;
    // `announced` lives inside the callback, one for each output, so the first size is reported as
    // OutputAdded and later ones as OutputResized.
    events.sized = [this, name, announced = false](int width, int height) mutable {
        placesChanged_ = true;
        if (announced) return outputs_->OutputResized(name, width, height);
        announced = true;
        outputs_->OutputAdded(name, width, height);
    };
    events.closed = [this, name] {
        placesChanged_ = true;
        outputs_->OutputRemoved(name);
    };
    events.moved = [this] { placesChanged_ = true; };
    views_.push_back(std::make_unique<OutputView>(globals_, output, name, bound, std::move(events)));
    // Before Start there is no listener to report a size to, so the view is told to wait and Start
    // shows it. An output that arrives afterwards can go up immediately.
    views_.back()->Show(outputs_ != nullptr);
}

void WaylandDisplay::AddSeat(std::uint32_t name, std::uint32_t version)
{
    auto* bound = static_cast<wl_seat*>(wl_registry_bind(registry_, name, &wl_seat_interface, std::min(version, 5u)));
    // Held from the move to the input queue until the seat is stored. The input thread dispatches
    // under the same mutex, so it cannot handle this seat's events before both handlers are set.
    const std::lock_guard lock(inputMutex_);
    auto seat = std::make_unique<SeatInput>(bound, name, inputQueue_);
    // On the input thread, which holds the mutex while it handles events.
    seat->onKeyDown = [this] {
        if (input_ != nullptr) input_->KeyPressed();
    };
    seat->onMotion = [this](wl_surface* surface, double x, double y) { PointerMoved(surface, x, y); };
    seats_.push_back(std::move(seat));
}

void WaylandDisplay::GlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* self = static_cast<WaylandDisplay*>(data);
    // The number may belong to an output, a seat or a global not tracked here, so both lists are
    // searched and finding nothing is fine.
    if (OutputView* view = self->View(name)) {
        // Worked out before the view is erased. The listener hears of a removal only for an output
        // it was told about, and not a second time for one whose closing was already reported.
        const bool shown = view->Sized() && !view->Closed();
        std::erase_if(self->views_, [name](const auto& v) { return v->Name() == name; });
        self->placesChanged_ = true;
        if (shown) self->outputs_->OutputRemoved(name);
    }
    const std::lock_guard lock(self->inputMutex_);
    std::erase_if(self->seats_, [name](const auto& seat) { return seat->Name() == name; });
}

void WaylandDisplay::PointerMoved(wl_surface* surface, double x, double y)
{
    // Runs on the input thread with inputMutex_ already held by ReadInput, so it must not lock it
    // again. With an output at (1920, 0), motion to (10.5, 20) on its surface is reported as
    // (1930.5, 20). Motion on a surface not in the list is dropped.
    for (const SurfacePlace& place : places_) {
        if (place.surface == surface) {
            if (input_ != nullptr) input_->PointerMoved(place.x + x, place.y + y);
            return;
        }
    }
}

std::optional<DisplayEnd> WaylandDisplay::Start(OutputListener& outputs, InputSink& input)
{
    // Both receivers are set before the thread starts and before any view is shown, because the
    // callbacks of either may use them.
    outputs_ = &outputs;
    input_ = &input;
    inputThread_ = std::thread([this] { ReadInput(); });
    for (const auto& view : views_) view->Show(true);
    // Publishes the surfaces just created, if anything marked the places as changed, so that
    // pointer motion need not wait for the first Dispatch.
    NoteSurfaces();
    return std::nullopt;
}

int WaylandDisplay::Fd() const { return wl_display_get_fd(display_); }

std::optional<DisplayEnd> WaylandDisplay::Dispatch()
{
    // Preparing to read fails while events are still queued, so those are handled until the queue
    // is empty.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return LostConnection();
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    // A timeout of 0 means this never waits; the host does its waiting on Fd().
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) return LostConnection();
    } else {
        // A prepared read has to end in a read or a cancel. Left open, it would hold up the input
        // thread's own read.
        wl_display_cancel_read(display_);
    }
    // Handles what was just read, and also events for this queue that the input thread took off
    // the socket.
    if (wl_display_dispatch_pending(display_) < 0) return LostConnection();
    NoteSurfaces();
    return std::nullopt;
}

void WaylandDisplay::Flush()
{
    // What the compositor cannot take now goes with the next flush.
    wl_display_flush(display_);
}

// Offers the host no memory to draw into: the views copy from the frame handed to Present.
std::uint32_t* WaylandDisplay::FrameMemory(OutputKey, int, int) { return nullptr; }

void WaylandDisplay::Present(OutputKey key, const RasterSurface& frame, const std::vector<PixelRect>& changed)
{
    // A frame for an output that has since gone is dropped without complaint.
    if (OutputView* view = View(key)) view->Present(frame, changed);
}

OutputView* WaylandDisplay::View(OutputKey key) const
{
    for (const auto& view : views_) {
        if (view->Name() == key) return view.get();
    }
    return nullptr;
}

void WaylandDisplay::NoteSurfaces()
{
    if (!placesChanged_) return;
    placesChanged_ = false;
    // The input thread reads this copy instead of the views, which the host's thread changes
    // without the lock. Leaving early when nothing changed spares most calls the lock.
    const std::lock_guard lock(inputMutex_);
    places_.clear();
    for (const auto& view : views_) {
        // A view that has no surface yet cannot receive the pointer.
        if (view->Surface() != nullptr) places_.push_back({view->Surface(), view->X(), view->Y()});
    }
}

void WaylandDisplay::ReadInput()
{
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {inputQuit_.Fd(), POLLIN, 0}};
    for (;;) {
        {
            // Held while events are handled but released before the poll, so the host's thread can
            // add seats or update places_ while this one sleeps.
            const std::lock_guard lock(inputMutex_);
            while (wl_display_prepare_read_queue(display_, inputQueue_) != 0) {
                if (wl_display_dispatch_queue_pending(display_, inputQueue_) < 0) return;
            }
        }
        // Waits without limit; inputQuit_ is in the set so that the destructor can end the wait.
        // An interrupting signal is not treated as a failure.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display_);
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            // The read is given up before leaving, or a read on the host's thread could wait for
            // this one forever.
            wl_display_cancel_read(display_);
            return;
        }
        if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            // The host's thread sees the broken connection and ends the run.
            if (wl_display_read_events(display_) < 0) return;
        } else {
            wl_display_cancel_read(display_);
        }
        // Key and pointer handlers run from here, under the mutex, so slow work in the InputSink
        // would also delay AddSeat and NoteSurfaces.
        const std::lock_guard lock(inputMutex_);
        if (wl_display_dispatch_queue_pending(display_, inputQueue_) < 0) return;
    }
}

DisplayEnd WaylandDisplay::LostConnection() const
{
    std::string text = "pellexsaver: lost the connection to the Wayland compositor";
    const int error = wl_display_get_error(display_);
    // EPROTO means the compositor rejected a request, and only then are there a code and an
    // interface to name. Other errors get the system's text, and an error of 0 leaves the sentence
    // without a reason.
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        text += " (protocol error " + std::to_string(code) + " on " +
                (interface != nullptr ? interface->name : "an unknown object") + ")";
    } else if (error != 0) {
        text += std::string(" (") + std::strerror(error) + ")";
    }
    return DisplayEnd{1, text};
}

}  // namespace pellex
