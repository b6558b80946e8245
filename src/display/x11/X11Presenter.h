#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/x11/PixelFormat.h"
#include "render/RasterSurface.h"

struct xcb_connection_t;

namespace pellex {

// Puts changed parts of the surface straight onto the saver's X window, with
// no round trip and no event coming back, so that a tick costs the program one
// write to the X server and the server one copy of the changed pixels.
//
// On a local display the presenter holds a segment of shared memory laid out
// as the surface, and the surface draws straight into it (SharedPixels): a
// put is then a request of a few bytes naming a rectangle of the segment, and
// the frame exists once. The program never waits for the server to have read
// the segment: a rectangle it reads late holds newer pixels, which the next
// tick's requests put there anyway, so the screen always ends at the latest
// picture. A surface that draws elsewhere has its changed rectangles copied
// into the segment first. Without shared memory the pixels go in PutImage
// requests from the surface's own buffer.
class X11Presenter {
public:
    // For a window of `width` x `height` pixels on `connection` (the saver's
    // own or one another client owns): any TrueColor visual, the pixels
    // converted where its layout differs from the surface's. Nothing, with
    // `problem` saying why, when the window is gone or its visual cannot
    // show the colours.
    static std::unique_ptr<X11Presenter> CreateForWindow(xcb_connection_t* connection, std::uint32_t window, int width,
                                                         int height, std::string& problem);

    // `rects` in pixels of the surface, which is as large as the window, in
    // the banded order DirtyTiles gives.
    void Put(const RasterSurface& surface, const std::vector<PixelRect>& rects);

    // The shared segment, width x height pixels, for a surface of that size
    // to draw into; null without shared memory or when the window's size in
    // pixels is not width x height.
    std::uint32_t* SharedPixels(int width, int height) const;

    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

private:
    X11Presenter(xcb_connection_t* connection, std::uint32_t window, const PixelFormat& format);
    void AttachSharedMemory(int width, int height);
    void PutShared(const RasterSurface& surface, const PixelRect& r);
    void PutImage(const RasterSurface& surface, const PixelRect& r);
    void PutConverted(const RasterSurface& surface, const PixelRect& r);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_;
    std::uint8_t depth_;
    PixelFormat format_;
    bool converting_;                      // the window's layout differs from the surface's
    std::vector<std::uint8_t> converted_;  // converted rows, packed, when there is no shared memory
    std::size_t maxRequestBytes_;
    std::vector<std::uint32_t> rows_;  // a rectangle's rows, packed
    std::vector<PixelRect> merged_;        // working space of Put, kept between ticks
    std::vector<std::size_t> mergeScratch_;
    std::uint32_t segment_ = 0;        // 0: no shared memory
    std::uint32_t* shared_ = nullptr;  // the segment, laid out as the surface (as the window when converting)
    int sharedWidth_ = 0;
    int sharedHeight_ = 0;
};

}  // namespace pellex
