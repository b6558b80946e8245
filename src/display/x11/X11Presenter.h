#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <QSize>

#include "render/RasterSurface.h"

class QWindow;
struct xcb_connection_t;

namespace pellex {

// Puts changed parts of the surface straight onto the saver's X window, with
// no round trip and no event coming back, so that a tick costs the program one
// write to the X server and the server one copy of the changed pixels.
//
// On a local display the changed rectangles are copied into a segment of
// shared memory as large as the surface and put from there: the requests are a
// few bytes each and go out together. The program never waits for the server
// to have read the segment: a rectangle it reads late holds newer pixels,
// which the next tick's requests put there anyway, so the screen always ends
// at the latest picture. Elsewhere the pixels go in PutImage requests.
class X11Presenter {
public:
    // Nothing when the window is not on an X11 display, or when the display
    // stores its pixels other than as the surface does (32-bit 0x00RRGGBB in
    // the host's byte order); the caller then paints through Qt.
    // `pixels`: the window's size in device pixels, as the surface's.
    static std::unique_ptr<X11Presenter> Create(QWindow& window, QSize pixels);

    // `rects` in pixels of the surface, which is as large as the window, in
    // the banded order DirtyTiles gives.
    void Put(const RasterSurface& surface, const std::vector<PixelRect>& rects);

    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

private:
    X11Presenter(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth);
    void AttachSharedMemory(std::size_t bytes);
    void PutShared(const RasterSurface& surface, const PixelRect& r);
    void PutImage(const RasterSurface& surface, const PixelRect& r);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_;
    std::uint8_t depth_;
    std::size_t maxRequestBytes_;
    std::vector<std::uint32_t> rows_;  // a rectangle's rows, packed
    std::vector<PixelRect> merged_;        // working space of Put, kept between ticks
    std::vector<std::size_t> mergeScratch_;
    std::uint32_t segment_ = 0;        // 0: no shared memory
    std::uint32_t* shared_ = nullptr;  // the segment, laid out as the surface
};

}  // namespace pellex
