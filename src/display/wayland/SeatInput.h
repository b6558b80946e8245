#pragma once
#include <cstdint>
#include <functional>

struct wl_event_queue;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace pellex {

// The keyboard and pointer of one seat, as far as the saver cares: key
// presses, pointer motion over its surfaces, and no pointer image there.
// Its events come on `queue`, which the display's input thread reads, so a
// key is seen also while a tick runs; the handlers run on that thread.
class SeatInput {
public:
    // Takes ownership of the bound seat, and moves it to `queue` (before
    // any of its events can have come).
    SeatInput(wl_seat* seat, std::uint32_t name, wl_event_queue* queue);
    ~SeatInput();
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    std::uint32_t Name() const { return name_; }

    // A key went down (keys already down when the focus came do not count).
    std::function<void()> onKeyDown;
    // The pointer moved to (x, y) in the surface's coordinates.
    std::function<void(wl_surface* surface, double x, double y)> onMotion;

private:
    static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps);
    static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                             std::int32_t x, std::int32_t y);
    static void PointerLeave(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface);
    static void PointerMotion(void* data, wl_pointer* pointer, std::uint32_t time, std::int32_t x, std::int32_t y);
    static void Key(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
                    std::uint32_t state);

    wl_seat* seat_;
    std::uint32_t name_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_surface* pointerSurface_ = nullptr;
};

}  // namespace pellex
