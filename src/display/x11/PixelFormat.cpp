/*
 * Turns raster pixels into the server's layout through three tables built once in the constructor,
 * so that ConvertRow needs just three lookups and an OR per pixel. Supported has to accept the
 * masks before an object is made from them.
 */
#include "display/x11/PixelFormat.h"

#include <bit>

namespace pellex {

namespace {

// A run shifted down to bit 0 shares no bit with itself plus one: 0xF800 gives 0x1F & 0x20 = 0,
// but 0xF0F0 gives 0xF0F & 0xF10 = 0xF00. Zero is refused first, as its shift would be 32.
bool OneRun(std::uint32_t mask, int maxBits)
{
    if (mask == 0) return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0 && std::popcount(mask) <= maxBits;
}

}  // namespace

PixelFormat::PixelFormat(int depth, int bitsPerPixel, int scanlinePad, bool msbFirst, std::uint32_t redMask,
                         std::uint32_t greenMask, std::uint32_t blueMask)
    : depth_(depth),
      bitsPerPixel_(bitsPerPixel),
      scanlinePad_(scanlinePad),
      msbFirst_(msbFirst),
      masks_{redMask, greenMask, blueMask}
{
    for (int c = 0; c < 3; ++c) {
        const int shift = std::countr_zero(masks_[c]);
        const std::uint32_t top = masks_[c] >> shift;  // the channel's largest level
        for (std::uint32_t level = 0; level < 256; ++level) {
            // Adding 127 rounds to the nearest level: for mask 0xF800, level 128 gives (128 * 31 +
            // 127) / 255 = 16, stored as 0x8000. Masks of at most 16 bits keep the product within
            // 32 bits.
            levels_[c][level] = ((level * top + 127) / 255) << shift;
        }
    }
}

bool PixelFormat::Supported(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    const bool sizeServed = bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    return sizeServed && OneRun(redMask, 16) && OneRun(greenMask, 16) && OneRun(blueMask, 16);
}

bool PixelFormat::SameAsRaster() const
{
    return bitsPerPixel_ == 32 && msbFirst_ == (std::endian::native == std::endian::big) &&
           masks_[0] == 0xFF0000 && masks_[1] == 0x00FF00 && masks_[2] == 0x0000FF;
}

std::size_t PixelFormat::BytesPerRow(int width) const
{
    const std::size_t bits = std::size_t(width) * std::size_t(bitsPerPixel_);
    const std::size_t pad = std::size_t(scanlinePad_);
    // Rounds up to whole pad units: 5 pixels of 24 bits are 120 bits, padded to 128, so 16 bytes.
    return (bits + pad - 1) / pad * pad / 8;
}

void PixelFormat::ConvertRow(const std::uint32_t* from, int count, std::uint8_t* to) const
{
    const int bytes = BytesPerPixel();
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        const std::uint32_t v = levels_[0][(p >> 16) & 0xFF] | levels_[1][(p >> 8) & 0xFF] | levels_[2][p & 0xFF];
        for (int b = 0; b < bytes; ++b) {
            // Writes byte by byte, so this machine's own byte order does not matter.
            const int shift = msbFirst_ ? 8 * (bytes - 1 - b) : 8 * b;
            to[b] = static_cast<std::uint8_t>(v >> shift);
        }
        to += bytes;
    }
}

}  // namespace pellex
