#pragma once
#include <array>
#include <cstdint>

namespace pellex {

// How an X window's pixels lie in an image the server reads (ZPixmap): bits
// per pixel, row padding, byte order and the channel masks of a TrueColor
// visual. Converts rows of the raster's 0xFFRRGGBB pixels into it, each
// channel scaled to its mask's width and rounded to the nearest level.
class PixelFormat {
public:
    PixelFormat(int depth, int bitsPerPixel, int scanlinePad, bool msbFirst, std::uint32_t redMask,
                std::uint32_t greenMask, std::uint32_t blueMask);

    // Whether the raster's pixels can go to the server as they are: 32 bits,
    // 0x00RRGGBB in this machine's byte order.
    bool SameAsRaster() const;

    int Depth() const { return depth_; }
    int BytesPerPixel() const { return bitsPerPixel_ / 8; }
    // One padded row of `width` pixels, as the server expects it.
    std::size_t BytesPerRow(int width) const;

    void ConvertRow(const std::uint32_t* from, int count, std::uint8_t* to) const;

    // Whether a layout can be served: 8, 16, 24 or 32 bits per pixel, each
    // mask one run of 1 to 16 bits.
    static bool Supported(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

private:
    int depth_;
    int bitsPerPixel_;
    int scanlinePad_;
    bool msbFirst_;
    std::uint32_t masks_[3];
    // Per channel (red, green, blue), the pixel bits of each 8-bit level.
    std::array<std::array<std::uint32_t, 256>, 3> levels_{};
};

}  // namespace pellex
