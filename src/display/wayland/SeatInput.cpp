/*
 * Turns one seat's Wayland events into two callbacks, onKeyDown and onMotion. The constructor
 * moves the seat to the given queue and listens for its capabilities; Capabilities then makes or
 * destroys the keyboard and pointer to match, and their handlers pass on key presses and motion.
 * pointerSurface_ ties the pointer handlers together: enter sets it, motion reports against it and
 * leave clears it. Each listener that needs state gets the object's address as its data, so the
 * object has to stay where it was built.
 */
#include "display/wayland/SeatInput.h"

#include <unistd.h>
#include <wayland-client.h>

namespace pellex {

namespace {

// The events the saver has no use for still need handlers: libwayland calls
// whatever the listener holds.
void KeymapIgnored(void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t)
{
    ::close(fd);
}
void KeyboardEnterIgnored(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void KeyboardLeaveIgnored(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void ModifiersIgnored(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void RepeatInfoIgnored(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
void ButtonIgnored(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void AxisIgnored(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void FrameIgnored(void*, wl_pointer*) {}
void AxisSourceIgnored(void*, wl_pointer*, std::uint32_t) {}
void AxisStopIgnored(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void AxisDiscreteIgnored(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void SeatNameIgnored(void*, wl_seat*, const char*) {}

}  // namespace

SeatInput::SeatInput(wl_seat* seat, std::uint32_t name, wl_event_queue* queue) : seat_(seat), name_(name)
{
    // The keyboard and pointer made from the seat take its queue.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(seat_), queue);
    // Static because libwayland keeps the pointer to the listener and makes no copy; a local one
    // would be gone by the first event.
    static const wl_seat_listener listener = {.capabilities = &SeatInput::Capabilities, .name = SeatNameIgnored};
    wl_seat_add_listener(seat_, &listener, this);
}

SeatInput::~SeatInput()
{
    // Either device may be absent here, since it exists only while the seat has the capability.
    // The queue belongs to the caller and has to outlive these objects.
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
    wl_seat_destroy(seat_);
}

void SeatInput::Capabilities(void* data, wl_seat* seat, std::uint32_t caps)
{
    // The event carries the seat's whole present set and can come again at any time, so it is
    // compared with what is already held. For example, pointer and keyboard together create both;
    // a later event with the keyboard alone destroys the pointer and leaves the existing keyboard
    // as it is.
    auto* self = static_cast<SeatInput*>(data);
    const bool hasKeyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool hasPointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasKeyboard && self->keyboard_ == nullptr) {
        static const wl_keyboard_listener listener = {
            .keymap = KeymapIgnored,
            .enter = KeyboardEnterIgnored,
            .leave = KeyboardLeaveIgnored,
            .key = &SeatInput::Key,
            .modifiers = ModifiersIgnored,
            .repeat_info = RepeatInfoIgnored,
        };
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &listener, self);
    } else if (!hasKeyboard && self->keyboard_ != nullptr) {
        wl_keyboard_destroy(self->keyboard_);
        self->keyboard_ = nullptr;
    }
    if (hasPointer && self->pointer_ == nullptr) {
        static const wl_pointer_listener listener = {
            .enter = &SeatInput::PointerEnter,
            .leave = &SeatInput::PointerLeave,
            .motion = &SeatInput::PointerMotion,
            .button = ButtonIgnored,
            .axis = AxisIgnored,
            .frame = FrameIgnored,
            .axis_source = AxisSourceIgnored,
            .axis_stop = AxisStopIgnored,
            .axis_discrete = AxisDiscreteIgnored,
            .axis_value120 = nullptr,  // version 8; the seat is bound at 5 at most
        };
        self->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer_, &listener, self);
    } else if (!hasPointer && self->pointer_ != nullptr) {
        wl_pointer_destroy(self->pointer_);
        self->pointer_ = nullptr;
        // A destroyed pointer delivers no leave event, so the surface has to be forgotten here.
        self->pointerSurface_ = nullptr;
    }
}

void SeatInput::PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                             std::int32_t, std::int32_t)
{
    auto* self = static_cast<SeatInput*>(data);
    // No image at all over the saver. Entering is not a move of the pointer.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    self->pointerSurface_ = surface;
}

void SeatInput::PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*)
{
    static_cast<SeatInput*>(data)->pointerSurface_ = nullptr;
}

void SeatInput::PointerMotion(void* data, wl_pointer*, std::uint32_t, std::int32_t x, std::int32_t y)
{
    auto* self = static_cast<SeatInput*>(data);
    // Motion events name no surface, so the one from the last enter is passed along.
    if (self->pointerSurface_ != nullptr && self->onMotion) {
        // Wayland sends positions as fixed-point numbers with 8 fraction bits: a raw x of 384
        // becomes 384 / 256 = 1.5.
        self->onMotion(self->pointerSurface_, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
}

void SeatInput::Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state)
{
    auto* self = static_cast<SeatInput*>(data);
    // Releases are dropped, and so is the key's identity: the handler learns only that some key
    // was pressed.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED && self->onKeyDown) self->onKeyDown();
}

}  // namespace pellex
