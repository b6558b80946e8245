/*
 * Shares a block of memory with the compositor and keeps it in step with the raster by copying
 * only the tiles that differ. The constructor makes the memory, maps it and wraps it in a
 * wl_buffer; CatchUp writes to it, and Released ends the compositor's hold on it. CatchUp must not
 * run while the buffer is busy.
 */
#include "display/wayland/ShmBuffer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace pellex {

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height) : width_(width), height_(height), stale_(width, height)
{
    // Four bytes a pixel and no padding between rows, which CatchUp relies on: 1920 x 1080 gives a
    // stride of 7680 and 8,294,400 bytes.
    const int stride = width * 4;
    bytes_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = ::memfd_create("pellexsaver-frame", MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot make a frame buffer: ") + std::strerror(errno));
    if (::ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(std::string("cannot make a frame buffer: ") + std::strerror(error));
    }
    void* memory = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(std::string("cannot map a frame buffer: ") + std::strerror(error));
    }
    pixels_ = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The pool and descriptor can go at once: the wl_buffer keeps the pool's memory alive, and the
    // mapping does not need the descriptor.
    wl_shm_pool_destroy(pool);
    ::close(fd);

    static const wl_buffer_listener listener = {.release = &ShmBuffer::Released};
    wl_buffer_add_listener(buffer_, &listener, this);
    // Fresh memory shows nothing of the raster yet.
    stale_.Mark(PixelRect{0, 0, width, height});
}

ShmBuffer::~ShmBuffer()
{
    wl_buffer_destroy(buffer_);
    ::munmap(pixels_, bytes_);
}

void ShmBuffer::Released(void* data, wl_buffer*)
{
    auto* self = static_cast<ShmBuffer*>(data);
    // Cleared before the callback, so that onRelease already finds the buffer free.
    self->busy_ = false;
    if (self->onRelease) self->onRelease();
}

void ShmBuffer::CatchUp(const std::uint32_t* pixels)
{
    stale_.TakeInto(rects_);
    for (const PixelRect& r : rects_) {
        const std::size_t width = static_cast<std::size_t>(r.Width()) * sizeof(std::uint32_t);
        for (int y = r.top; y < r.bottom; ++y) {
            // An index in pixels, the same in both pictures: at width 1920, row 2 and left 64 give
            // 2 * 1920 + 64 = 3904.
            const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + r.left;
            std::memcpy(pixels_ + offset, pixels + offset, width);
        }
    }
}

}  // namespace pellex
