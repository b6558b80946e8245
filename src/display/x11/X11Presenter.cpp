/*
 * Copies changed rectangles of a raster surface onto an X window, either out of a shared memory
 * segment or inside the requests themselves. CreateForWindow learns the window's pixel layout,
 * builds the presenter and then tries to attach a segment; if that fails, shared_ stays null and
 * the pixels travel over the connection. Put merges and clips the rectangles and picks a path for
 * each: converting when the window's layout differs from the raster's, otherwise shared or plain.
 * Put uses the segment only while the surface has exactly the size the segment was made for.
 */
#include "display/x11/X11Presenter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include "render/DirtyTiles.h"

namespace pellex {

namespace {

// How the server lays out pixels of the window's depth and visual; nothing,
// with `problem` set, when the window is gone or its visual is not one the
// raster's colours can be converted to.
std::optional<PixelFormat> FormatOf(xcb_connection_t* c, xcb_window_t window, std::string& problem)
{
    // A reply is null when its request fails, as it does for a destroyed window. The null error
    // argument discards the error, so the null reply is the only sign of it.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    std::optional<PixelFormat> format;
    // Set before anything is known and left in place on success too, so a caller has to test the
    // returned optional and not the text.
    problem = "the window is gone";
    if (geometry != nullptr && attributes != nullptr) {
        const std::uint8_t depth = geometry->depth;
        const xcb_setup_t* setup = xcb_get_setup(c);
        int bitsPerPixel = 0, scanlinePad = 32;
        // Bits per pixel can exceed the depth: depth 24 is commonly stored in 32 bits.
        // bitsPerPixel stays 0 when the server lists no format for this depth.
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth != depth) continue;
            bitsPerPixel = f.data->bits_per_pixel;
            scanlinePad = f.data->scanline_pad;
        }
        const xcb_visualtype_t* visual = nullptr;
        // The attributes give only the visual's id; its class and colour masks have to be looked
        // up in the server's setup data.
        for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
            for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
                if (d.data->depth != depth) continue;
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                    if (v.data->visual_id == attributes->visual) visual = v.data;
                }
            }
        }
        // The null test comes first because the masks below are read through the pointer.
        if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
            problem = "the window's " + std::to_string(depth) + "-bit visual has no fixed colours (only TrueColor visuals are served)";
        } else if (!PixelFormat::Supported(bitsPerPixel, visual->red_mask, visual->green_mask, visual->blue_mask)) {
            problem = "the window's " + std::to_string(depth) + "-bit visual lays out pixels in a way that is not served";
        } else {
            format.emplace(depth, bitsPerPixel, scanlinePad, setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST,
                           visual->red_mask, visual->green_mask, visual->blue_mask);
        }
    }
    // Replies are malloc'ed and belong to the caller, and free accepts null, so this serves the
    // failure path too. setup and visual point into the connection's own data and must not be
    // freed.
    std::free(geometry);
    std::free(attributes);
    return format;
}

}  // namespace

// Waits for several answers from the server, so it belongs in set-up and not in a tick. Only an
// unusable window gives null; a failed attach still yields a working presenter.
std::unique_ptr<X11Presenter> X11Presenter::CreateForWindow(xcb_connection_t* connection, std::uint32_t window,
                                                            int width, int height, std::string& problem)
{
    const std::optional<PixelFormat> format = FormatOf(connection, window, problem);
    if (!format) return nullptr;
    std::unique_ptr<X11Presenter> presenter(new X11Presenter(connection, window, *format));
    presenter->AttachSharedMemory(width, height);
    return presenter;
}

X11Presenter::X11Presenter(xcb_connection_t* connection, std::uint32_t window, const PixelFormat& format)
    : connection_(connection),
      window_(window),
      gc_(xcb_generate_id(connection)),
      depth_(static_cast<std::uint8_t>(format.Depth())),
      format_(format),
      converting_(!format.SameAsRaster())
{
    // With graphics exposures off, drawing through this context puts no GraphicsExpose or NoExpose
    // events on the connection.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // In bytes, less room for the request's own header.
    maxRequestBytes_ = std::size_t{xcb_get_maximum_request_length(connection_)} * 4 - 64;
}

// The members are set only after the server has accepted the segment. On every early return they
// keep their zero values, which Put, SharedPixels and the destructor read as no shared memory.
void X11Presenter::AttachSharedMemory(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    // The size follows the window's layout, not the raster's: at 7680 bytes per row, 1080 rows
    // take 8,294,400 bytes.
    const std::size_t bytes = format_.BytesPerRow(width) * std::size_t(height);
    // This has to come before the first shm request, because xcb shuts the connection down on a
    // request for an extension the server lacks. The reply belongs to xcb and is not freed.
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (shm == nullptr || !shm->present) return;
    // Mode 0600 admits only processes of the same user and privileged ones. A server that is
    // neither refuses the attach below, and the presenter goes on without the segment.
    const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return;
    void* address = ::shmat(id, nullptr, 0);
    // shmat reports failure as -1, not null. Nothing is attached then, so the removal frees the
    // segment at once.
    if (address == reinterpret_cast<void*>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return;
    }
    const std::uint32_t segment = xcb_generate_id(connection_);
    // The checked call waits for the server's answer, so the server has attached before the
    // segment is marked for removal; some systems refuse new attachments after that. The final 1
    // makes the server's attachment read-only.
    xcb_generic_error_t* error = xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 1));
    // Marked for removal now, so that it goes when both sides have detached,
    // also when this process is killed.
    ::shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {  // a display on another machine
        // The segment is already marked for removal, so dropping this last attachment frees its
        // memory.
        std::free(error);
        ::shmdt(address);
        return;
    }
    segment_ = segment;
    shared_ = static_cast<std::uint32_t*>(address);
    sharedWidth_ = width;
    sharedHeight_ = height;
}

// A missing segment needs no test of its own, as shared_ is then null whatever the sizes. The
// pointer is valid only as long as the presenter lives, so a surface drawing into it must stop
// before that.
std::uint32_t* X11Presenter::SharedPixels(int width, int height) const
{
    // A converting presenter's segment holds the window's layout, not the surface's.
    return !converting_ && width == sharedWidth_ && height == sharedHeight_ ? shared_ : nullptr;
}

X11Presenter::~X11Presenter()
{
    // The connection is borrowed: it must still be open here and is not closed. The server has its
    // own attachment, so the local shmdt below cannot pull memory from under a request it has yet
    // to read.
    if (segment_ != 0) xcb_shm_detach(connection_, segment_);
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
    if (shared_ != nullptr) ::shmdt(shared_);
}

void X11Presenter::Put(const RasterSurface& surface, const std::vector<PixelRect>& rects)
{
    const PixelRect bounds{0, 0, surface.Width(), surface.Height()};
    MergeStacked(rects, merged_, mergeScratch_);
    for (const PixelRect& r : merged_) {
        // The put methods index pixels without checks and rely on this clipping: on a surface 100
        // wide, columns 90 to 110 become 90 to 100. Skipping empty results also keeps PutImage
        // from dividing by a row of 0 bytes.
        const PixelRect clipped = r.Intersected(bounds);
        if (clipped.Empty()) continue;
        // Tested before the segment, because a converting presenter may have one too, and
        // PutShared would fill it with unconverted pixels.
        if (converting_) {
            PutConverted(surface, clipped);
        } else if (shared_ != nullptr && surface.Width() == sharedWidth_ && surface.Height() == sharedHeight_) {
            PutShared(surface, clipped);
        } else {
            PutImage(surface, clipped);
        }
    }
    // Requests only queue up until here; one flush sends those of all the rectangles.
    xcb_flush(connection_);
}

void X11Presenter::PutShared(const RasterSurface& surface, const PixelRect& r)
{
    // A surface that draws straight into the segment already has its pixels in place. For others
    // the same index serves both buffers, since their widths are equal: row 2, column 10 at width
    // 800 is 1610.
    if (surface.Pixels() != shared_) {
        const std::size_t stride = static_cast<std::size_t>(surface.Width());
        for (int y = r.top; y < r.bottom; ++y) {
            const std::size_t at = std::size_t(y) * stride + std::size_t(r.left);
            std::copy_n(surface.Pixels() + at, r.Width(), shared_ + at);
        }
    }
    // The request names the whole segment's size, then the rectangle in it, then the same position
    // in the window. The 0 before segment_ asks for no completion event.
    xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(surface.Width()),
                      static_cast<std::uint16_t>(surface.Height()), static_cast<std::uint16_t>(r.left),
                      static_cast<std::uint16_t>(r.top), static_cast<std::uint16_t>(r.Width()),
                      static_cast<std::uint16_t>(r.Height()), static_cast<std::int16_t>(r.left),
                      static_cast<std::int16_t>(r.top), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
}

void X11Presenter::PutImage(const RasterSurface& surface, const PixelRect& r)
{
    const int stride = surface.Width();
    const std::size_t rowBytes = std::size_t{static_cast<unsigned>(r.Width())} * 4;
    // With 262,076 bytes to a request and rows of 7680, 34 rows go at a time. The minimum of 1
    // keeps the loop advancing.
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, maxRequestBytes_ / rowBytes));
    for (int y = r.top; y < r.bottom; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, r.bottom - y);
        const std::uint32_t* first = surface.Pixels() + std::size_t(y) * stride + r.left;
        const std::uint8_t* data;
        // After clipping, a rectangle as wide as the surface must start at column 0.
        if (r.Width() == stride) {
            data = reinterpret_cast<const std::uint8_t*>(first);  // whole rows lie packed already
        } else {
            // PutImage has no field for a stride, so a narrower rectangle's rows must first be
            // brought together.
            rows_.resize(std::size_t(rows) * r.Width());
            for (int k = 0; k < rows; ++k) {
                std::copy_n(first + std::size_t(k) * stride, r.Width(), rows_.data() + std::size_t(k) * r.Width());
            }
            data = reinterpret_cast<const std::uint8_t*>(rows_.data());
        }
        // xcb has copied or written the data when the call returns, so rows_ can be refilled for
        // the next batch.
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.Width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.left),
                      static_cast<std::int16_t>(y), 0, depth_, static_cast<std::uint32_t>(rowBytes * rows), data);
    }
}

// As PutShared or PutImage, with the pixels converted to the window's
// layout on the way.
void X11Presenter::PutConverted(const RasterSurface& surface, const PixelRect& r)
{
    const std::size_t stride = static_cast<std::size_t>(surface.Width());
    const std::size_t pixelBytes = static_cast<std::size_t>(format_.BytesPerPixel());
    if (shared_ != nullptr && surface.Width() == sharedWidth_ && surface.Height() == sharedHeight_) {
        auto* segment = reinterpret_cast<std::uint8_t*>(shared_);  // laid out as the window
        const std::size_t rowBytes = format_.BytesPerRow(surface.Width());
        for (int y = r.top; y < r.bottom; ++y) {
            // The source is indexed in pixels, the target in bytes: with 1600-byte rows and 2-byte
            // pixels, row 3, column 10 starts at byte 4820.
            format_.ConvertRow(surface.Pixels() + std::size_t(y) * stride + std::size_t(r.left), r.Width(),
                               segment + std::size_t(y) * rowBytes + std::size_t(r.left) * pixelBytes);
        }
        xcb_shm_put_image(connection_, window_, gc_, static_cast<std::uint16_t>(surface.Width()),
                          static_cast<std::uint16_t>(surface.Height()), static_cast<std::uint16_t>(r.left),
                          static_cast<std::uint16_t>(r.top), static_cast<std::uint16_t>(r.Width()),
                          static_cast<std::uint16_t>(r.Height()), static_cast<std::int16_t>(r.left),
                          static_cast<std::int16_t>(r.top), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
        return;
    }
    // The length of the rectangle's own rows, not the surface's. X expects each row filled up to
    // the scanline pad: 5 pixels of 2 bytes take 12 bytes under a 32-bit pad.
    const std::size_t rowBytes = format_.BytesPerRow(r.Width());
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, maxRequestBytes_ / rowBytes));
    for (int y = r.top; y < r.bottom; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, r.bottom - y);
        // Sized anew for each batch because the vector's size is sent as the data length, and the
        // last batch may have fewer rows.
        converted_.resize(rowBytes * std::size_t(rows));
        for (int k = 0; k < rows; ++k) {
            format_.ConvertRow(surface.Pixels() + std::size_t(y + k) * stride + std::size_t(r.left), r.Width(),
                               converted_.data() + std::size_t(k) * rowBytes);
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.Width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.left),
                      static_cast<std::int16_t>(y), 0, depth_, static_cast<std::uint32_t>(converted_.size()),
                      converted_.data());
    }
}

}  // namespace pellex
