/*
 * Puts one override-redirect window on each monitor and carries frames, events and monitor changes
 * between the X server and the host. Start must succeed before Dispatch is called: it connects,
 * picks the visual, starts the watcher and builds the windows. From then on Dispatch drains the
 * event queue, and Handle either reports to the listener and the input sink or marks the layout as
 * changed, which makes Follow bring the windows in line with the monitors. The host draws into the
 * pointer from FrameMemory and shows the result with Present, both by output key. The input sink
 * is called from the watcher's thread as well as from Dispatch.
 */
#include "display/x11/OwnWindowsDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <xcb/xcb.h>

#include "display/x11/DisplayCheck.h"
#include "display/x11/HiddenPointer.h"
#include "display/x11/InputGrab.h"
#include "display/x11/InputWatcher.h"
#include "display/x11/MonitorLayout.h"
#include "display/x11/X11Presenter.h"
#include "display/x11/X11ScreenSaver.h"

namespace pellex {

namespace {

DisplayEnd Failure(const std::string& why) { return DisplayEnd{1, "pellexsaver: " + why}; }

// Steps from the first screen to the wanted one and gives null when the server has fewer. With 2
// screens, number 1 takes one step and leaves rem at 1, while number 2 runs rem down to 0.
const xcb_screen_t* ScreenOf(xcb_connection_t* c, int number)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

}  // namespace

// Held by unique_ptr, so its address stays the same while windows_ grows or loses other entries.
struct OwnWindowsDisplay::Output {
    OutputKey key;
    MonitorPlace monitor;
    std::uint32_t window;
    std::unique_ptr<X11Presenter> presenter;
    int presenterWidth = 0;  // the size the presenter's shared memory was made for
    int presenterHeight = 0;
    // Exposed once: before, the server shows nothing of what is put, and
    // the first expose asks for the whole frame anyway.
    bool shown = false;
};

OwnWindowsDisplay::OwnWindowsDisplay() = default;

// The resets are explicit because member destructors would run only after the disconnect in this
// body. The watcher goes first, since its callbacks use this object, and the pointer outlasts the
// grab, which was given its cursor.
OwnWindowsDisplay::~OwnWindowsDisplay()
{
    watcher_.reset();
    windows_.clear();
    grab_.reset();
    pointer_.reset();
    // The windows and the grabs go with the connection, at once.
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

std::optional<DisplayEnd> OwnWindowsDisplay::Start(OutputListener& outputs, InputSink& input)
{
    // Set before anything else, because the watcher's callbacks and AddOutput go through these two
    // pointers.
    outputs_ = &outputs;
    input_ = &input;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect gives an object even when it fails, so the error is asked for separately and the
    // destructor still has to disconnect it.
    if (xcb_connection_has_error(connection_) != 0) return Failure(CannotOpenDisplayText());
    const xcb_screen_t* screen = ScreenOf(connection_, screenNumber);
    if (screen == nullptr) return Failure("the display has no screen " + std::to_string(screenNumber));
    root_ = screen->root;
    const std::string pidName = "_NET_WM_PID";
    const auto pidCookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(pidName.size()), pidName.c_str());

    std::string problem;
    const std::optional<SaverVisual> visual = ChooseSaverVisual(connection_, *screen, problem);
    if (!visual) {
        // A reply that nobody collects would stay in xcb's memory for as long as the connection
        // lives.
        xcb_discard_reply(connection_, pidCookie.sequence);
        return Failure(problem);
    }
    visual_ = *visual;
    // Without a reply pidAtom_ stays 0, and the windows simply carry no process id.
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection_, pidCookie, nullptr)) {
        pidAtom_ = atom->atom;
        std::free(atom);
    }

    // Watching first: a key pressed as soon as a window shows must count,
    // also before the grabs hold.
    watcher_ = InputWatcher::Start({
        .keyPressed = [this] { input_->KeyPressed(); },
        .pointerMoved = [this](int x, int y) { input_->PointerMoved(x, y); },
    });
    // Made before the grab and the windows, as both ask it for the cursor.
    pointer_ = std::make_unique<HiddenPointer>(connection_, root_);
    grab_ = std::make_unique<InputGrab>(connection_, pointer_->Cursor());
    layout_ = std::make_unique<MonitorLayout>(connection_, root_);
    // Selected before the monitors are queried: a change of the root in between still arrives as
    // an event, and Dispatch then follows it.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents);
    ResetX11ScreenSaver(connection_);

    for (const MonitorPlace& monitor : layout_->Query()) {
        if (auto end = AddOutput(monitor)) return end;
    }
    if (windows_.empty()) return Failure("the X screen has no monitor to show the saver on");
    grab_->Take(windows_.front()->window);
    // The requests so far may still sit in xcb's buffer, and the windows would not appear until
    // something else sent them.
    xcb_flush(connection_);
    return std::nullopt;
}

void OwnWindowsDisplay::SetProperties(std::uint32_t window)
{
    // What tools look for: the name, the class and the process.
    static constexpr char kName[] = "pellexsaver";
    static constexpr char kClass[] = "pellexsaver\0pellexsaver";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof kName - 1, kName);
    // WM_CLASS is two strings, each ended by a null. The full sizeof counts the literal's own
    // final null too: 11 + 1 + 11 + 1 = 24 bytes. The name above goes without its null, as 11.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof kClass, kClass);
    if (pidAtom_ != 0) {
        const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, pidAtom_, XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
}

// Creates the window, its presenter and the host's output, in that order, and maps the window
// last. An error returned from here ends Start or Dispatch.
std::optional<DisplayEnd> OwnWindowsDisplay::AddOutput(const MonitorPlace& monitor)
{
    auto output = std::make_unique<Output>();
    // Keys are not reused: a monitor that comes back gets a new one, so a late call with the old
    // key finds nothing.
    output->key = nextKey_++;
    output->monitor = monitor;
    output->window = xcb_generate_id(connection_);
    const PixelRect& p = monitor.place;
    // No background: what the window shows comes from the frame, without
    // a flash of another colour before it.
    xcb_create_window_value_list_t values{};
    // Needed when the visual's depth differs from the root's: the default border is copied from
    // the parent, and the server refuses that across depths.
    values.border_pixel = 0;
    values.override_redirect = 1;
    values.event_mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_POINTER_MOTION |
                        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
    values.colormap = visual_.colormap;
    values.cursor = pointer_->Cursor();
    std::uint32_t mask = XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR;
    // Left out for the root's own visual, where the window inherits the root's colormap. Another
    // visual needs one made for it, or the window is not created.
    if (visual_.colormap != 0) mask |= XCB_CW_COLORMAP;
    xcb_create_window_aux(connection_, visual_.depth, output->window, root_, static_cast<std::int16_t>(p.left),
                          static_cast<std::int16_t>(p.top), static_cast<std::uint16_t>(p.Width()),
                          static_cast<std::uint16_t>(p.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_.id, mask,
                          &values);
    SetProperties(output->window);

    std::string problem;
    output->presenter = X11Presenter::CreateForWindow(connection_, output->window, p.Width(), p.Height(), problem);
    if (!output->presenter) return Failure("cannot draw on the screen: " + problem);
    output->presenterWidth = p.Width();
    output->presenterHeight = p.Height();

    // The move hands over only the pointer, so this reference stays good. The entry must be in
    // windows_ before OutputAdded, so that FrameMemory can find the new key even from inside that
    // call.
    Output& added = *output;
    windows_.push_back(std::move(output));
    // The animation exists before the window shows; its first expose then
    // shows the first frame.
    outputs_->OutputAdded(added.key, p.Width(), p.Height());
    xcb_map_window(connection_, added.window);
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, added.window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    return std::nullopt;
}

// An id without a window is ignored. The listener must not change windows_ during OutputRemoved,
// since the iterator is used again after it.
void OwnWindowsDisplay::RemoveOutput(std::uint32_t monitorId)
{
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [&](const auto& w) { return w->monitor.id == monitorId; });
    if (it == windows_.end()) return;
    // The host lets go of the frame memory before it goes.
    outputs_->OutputRemoved((*it)->key);
    xcb_destroy_window(connection_, (*it)->window);
    windows_.erase(it);
}

// Compares the monitors the windows were placed on with a fresh query and applies the difference,
// removals first. If monitor 1 of 1 and 2 goes, the window of 2 becomes the front one, its id
// differs from the remembered one, and it takes the grabs.
std::optional<DisplayEnd> OwnWindowsDisplay::Follow()
{
    // Copies, because the place lambda overwrites the monitor stored with each window.
    std::vector<MonitorPlace> before;
    for (const auto& w : windows_) before.push_back(w->monitor);
    const std::uint32_t grabbing = windows_.empty() ? 0 : windows_.front()->window;
    const MonitorChanges changes = CompareMonitors(before, layout_->Query());

    for (const MonitorPlace& gone : changes.removed) RemoveOutput(gone.id);
    const auto place = [this](const MonitorPlace& monitor) -> Output* {
        for (const auto& w : windows_) {
            if (w->monitor.id != monitor.id) continue;
            w->monitor = monitor;
            const PixelRect& p = monitor.place;
            // The values must follow the order of the mask bits: x, y, width, height. A negative
            // place survives the cast, as the server reads the low 16 bits as signed: -1920 goes
            // out as 0xFFFFF880 and is read from 0xF880.
            const std::uint32_t geometry[] = {static_cast<std::uint32_t>(p.left), static_cast<std::uint32_t>(p.top),
                                              static_cast<std::uint32_t>(p.Width()),
                                              static_cast<std::uint32_t>(p.Height())};
            xcb_configure_window(connection_, w->window,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT,
                                 geometry);
            return w.get();
        }
        return nullptr;
    };
    for (const MonitorPlace& moved : changes.moved) place(moved);
    for (const MonitorPlace& resized : changes.resized) {
        // The presenter keeps its old size here; FrameMemory replaces it once the host asks for
        // the new one.
        if (Output* w = place(resized)) outputs_->OutputResized(w->key, resized.place.Width(), resized.place.Height());
    }
    // New windows go to the back, so the grabs change hands only if the front window went or there
    // was none.
    for (const MonitorPlace& added : changes.added) {
        if (auto end = AddOutput(added)) return end;
    }
    // A window that went took the grabs with it: the next one takes them.
    if (!windows_.empty() && windows_.front()->window != grabbing) grab_->Take(windows_.front()->window);
    // Having no monitor is not an error here, unlike in Start. The next Follow then remembers 0,
    // so the first window added takes the grabs.
    if (windows_.empty()) grab_->Take(0);
    return std::nullopt;
}

std::optional<DisplayEnd> OwnWindowsDisplay::Dispatch()
{
    // One read from the socket; what it brought is then taken from the queue
    // without another system call.
    for (xcb_generic_event_t* event = xcb_poll_for_event(connection_); event != nullptr;
         event = xcb_poll_for_queued_event(connection_)) {
        Handle(event);
        std::free(event);
    }
    // Asked after the loop, because a null event means either an empty queue or a broken
    // connection.
    if (xcb_connection_has_error(connection_) != 0) return Failure("lost the connection to the X server");
    // Handle only sets a flag, so a burst of notifies read in one batch costs a single query and a
    // single pass over the windows.
    if (layoutChanged_) {
        layoutChanged_ = false;
        if (auto end = Follow()) return end;
    }
    grab_->Poll();
    return std::nullopt;
}

void OwnWindowsDisplay::Handle(const void* raw)
{
    const auto& event = *static_cast<const xcb_generic_event_t*>(raw);
    // The top bit only marks an event sent by another client; with it left in, such an event would
    // match no case.
    const std::uint8_t type = event.response_type & 0x7F;
    if (layout_->IsChange(type)) {
        // Configure notifies of our own windows say nothing new.
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        // The window field means something only in a configure notify, so the type is tested first
        // and any other change counts at once.
        if (type != XCB_CONFIGURE_NOTIFY || configure.window == root_) layoutChanged_ = true;
        return;
    }
    switch (type) {
    case XCB_EXPOSE: {
        const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
        for (const auto& w : windows_) {
            if (w->window != e.window) continue;
            // Set before the listener is told, so that a Present made from inside OutputExposed is
            // not dropped.
            w->shown = true;
            outputs_->OutputExposed(w->key, PixelRect::FromSize(e.x, e.y, e.width, e.height));
        }
        break;
    }
    case XCB_KEY_PRESS:
        input_->KeyPressed();
        break;
    case XCB_MOTION_NOTIFY: {
        // Also with the watcher: a pointer warped by a program makes no raw event.
        const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        // Root coordinates, since those relative to the window would jump when the pointer crosses
        // to another monitor's window.
        input_->PointerMoved(e.root_x, e.root_y);
        break;
    }
    // X errors of unchecked requests come through the same queue as type 0, for which there is no
    // case.
    default:
        break;
    }
}

int OwnWindowsDisplay::Fd() const { return connection_ != nullptr ? xcb_get_file_descriptor(connection_) : -1; }

// Works before Start too, when neither the grab nor the connection exists. The grab is polled
// first so that requests it queues leave with this flush.
void OwnWindowsDisplay::Flush()
{
    if (grab_) grab_->Poll();
    if (connection_ != nullptr) xcb_flush(connection_);
}

OwnWindowsDisplay::Output* OwnWindowsDisplay::Find(OutputKey key)
{
    for (const auto& w : windows_) {
        if (w->key == key) return w.get();
    }
    return nullptr;
}

// The memory belongs to the presenter: asking for another size, or removing the output, ends the
// pointer given earlier. Null means an unknown key or a presenter that could not be made or shares
// no memory.
std::uint32_t* OwnWindowsDisplay::FrameMemory(OutputKey key, int width, int height)
{
    Output* w = Find(key);
    if (w == nullptr) return nullptr;
    if (w->presenterWidth != width || w->presenterHeight != height) {
        w->presenter.reset();  // its shared memory goes before the next one's comes
        std::string problem;
        w->presenter = X11Presenter::CreateForWindow(connection_, w->window, width, height, problem);
        // Stored even when creation failed, so later calls with the same size return null without
        // trying again.
        w->presenterWidth = width;
        w->presenterHeight = height;
    }
    return w->presenter ? w->presenter->SharedPixels(width, height) : nullptr;
}

// A frame that cannot be shown is dropped without a word to the caller, so a host that is late for
// a removed monitor does no harm.
void OwnWindowsDisplay::Present(OutputKey key, const RasterSurface& frame, const std::vector<PixelRect>& changed)
{
    Output* w = Find(key);
    if (w != nullptr && w->shown && w->presenter) w->presenter->Put(frame, changed);
}

}  // namespace pellex
