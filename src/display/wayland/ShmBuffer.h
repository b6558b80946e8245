#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "render/DirtyTiles.h"

struct wl_buffer;
struct wl_shm;

namespace pellex {

// One frame buffer the compositor reads from: XRGB8888 in shared memory,
// which is the raster's own 0xFFRRGGBB layout, so tiles copy as they are.
// The raster is the one drawing; each buffer notes which of its tiles are
// behind it and catches up on them when it is next shown.
class ShmBuffer {
public:
    // Throws std::runtime_error when the memory cannot be had.
    ShmBuffer(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Handle() const { return buffer_; }
    // Attached and not yet released by the compositor: not to be written.
    bool Busy() const { return busy_; }
    void MarkBusy() { busy_ = true; }

    // Tiles the raster changed since this buffer last caught up.
    DirtyTiles& Stale() { return stale_; }
    // Copies the stale tiles of `pixels` (the raster, same size) in.
    void CatchUp(const std::uint32_t* pixels);

    // Runs when the compositor releases the buffer.
    std::function<void()> onRelease;

private:
    static void Released(void* data, wl_buffer* buffer);

    int width_;
    int height_;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    wl_buffer* buffer_ = nullptr;
    bool busy_ = false;
    DirtyTiles stale_;
    std::vector<PixelRect> rects_;
};

}  // namespace pellex
