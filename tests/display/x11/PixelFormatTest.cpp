/*
 * Checks how PixelFormat turns the raster's 32-bit 0xFFRRGGBB pixels into the bytes of another
 * layout. A table sends single pixels through Convert and compares exact bytes, in memory order,
 * so byte order is tested along with the channel levels. The other tests cover the layout that
 * equals the raster's own, the padded row length and the layouts that are refused.
 */
#include "display/x11/PixelFormat.h"

#include <bit>
#include <vector>

#include <gtest/gtest.h>

namespace pellex {
namespace {

std::vector<std::uint8_t> Convert(const PixelFormat& f, std::vector<std::uint32_t> pixels)
{
    // The 0xEE filling exposes a byte that ConvertRow leaves unwritten: the unused fourth byte of
    // a 32-bit pixel must come out as 0x00.
    std::vector<std::uint8_t> out(pixels.size() * f.BytesPerPixel(), 0xEE);
    f.ConvertRow(pixels.data(), static_cast<int>(pixels.size()), out.data());
    return out;
}

constexpr bool kHostMsb = std::endian::native == std::endian::big;

TEST(PixelFormat, ConvertsToEachServedLayout)
{
    // In "565 mid grey", 0x80 gives 128 x 31 / 255 = 15.6, so 16, for red and blue, and 128 x 63 /
    // 255 = 31.6, so 32, for green: 0x8410, low byte first.
    struct Case {
        const char* name;
        PixelFormat format;
        std::uint32_t pixel;  // raster 0xFFRRGGBB
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        // 16-bit 5-6-5: full channels stay full, halves round to the nearest level.
        {"565 white LSB", {16, 16, 32, false, 0xF800, 0x07E0, 0x001F}, 0xFFFFFFFF, {0xFF, 0xFF}},
        {"565 red LSB", {16, 16, 32, false, 0xF800, 0x07E0, 0x001F}, 0xFFFF0000, {0x00, 0xF8}},
        {"565 red MSB", {16, 16, 32, true, 0xF800, 0x07E0, 0x001F}, 0xFFFF0000, {0xF8, 0x00}},
        {"565 mid grey", {16, 16, 32, false, 0xF800, 0x07E0, 0x001F}, 0xFF808080, {0x10, 0x84}},
        // 15-bit 5-5-5 in 16 bits.
        {"555 green", {15, 16, 32, false, 0x7C00, 0x03E0, 0x001F}, 0xFF00FF00, {0xE0, 0x03}},
        // 24 bits a pixel, packed; and blue-green-red masks.
        {"888 packed", {24, 24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF}, 0xFF123456, {0x56, 0x34, 0x12}},
        {"BGR 32", {24, 32, 32, false, 0x0000FF, 0x00FF00, 0xFF0000}, 0xFF123456, {0x12, 0x34, 0x56, 0x00}},
        {"32 MSB", {24, 32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF}, 0xFF123456, {0x00, 0x12, 0x34, 0x56}},
        // 8-bit TrueColor 3-3-2.
        {"332", {8, 8, 32, false, 0xE0, 0x1C, 0x03}, 0xFFFF00FF, {0xE3}},
        // 10 bits a channel: 8-bit levels spread over the wider range.
        {"30-bit", {30, 32, 32, false, 0x3FF00000, 0x000FFC00, 0x000003FF}, 0xFFFF0080, {0x02, 0x02, 0xF0, 0x3F}},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.format, {c.pixel}), c.bytes) << c.name;
}

TEST(PixelFormat, OnlyTheHostsOwnXrgbIsTheRastersLayout)
{
    EXPECT_TRUE(PixelFormat(24, 32, 32, kHostMsb, 0xFF0000, 0xFF00, 0xFF).SameAsRaster());
    EXPECT_TRUE(PixelFormat(32, 32, 32, kHostMsb, 0xFF0000, 0xFF00, 0xFF).SameAsRaster());
    // Each refusal below differs from the first accepted format in one respect: byte order, then
    // red and blue swapped, then 24 packed bits a pixel.
    EXPECT_FALSE(PixelFormat(24, 32, 32, !kHostMsb, 0xFF0000, 0xFF00, 0xFF).SameAsRaster());
    EXPECT_FALSE(PixelFormat(24, 32, 32, kHostMsb, 0xFF, 0xFF00, 0xFF0000).SameAsRaster());
    EXPECT_FALSE(PixelFormat(24, 24, 32, kHostMsb, 0xFF0000, 0xFF00, 0xFF).SameAsRaster());
}

TEST(PixelFormat, RowsArePaddedToTheScanlineUnit)
{
    EXPECT_EQ(PixelFormat(24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF).BytesPerRow(1023), 3072u);  // 3069 padded
    // Three 2-byte pixels take 6 bytes, which a 32-bit unit pads to 8.
    EXPECT_EQ(PixelFormat(16, 16, 32, false, 0xF800, 0x07E0, 0x1F).BytesPerRow(3), 8u);
    EXPECT_EQ(PixelFormat(8, 8, 8, false, 0xE0, 0x1C, 0x03).BytesPerRow(3), 3u);
}

TEST(PixelFormat, ServesOnlyWholeBytePixelsWithContiguousMasks)
{
    EXPECT_TRUE(PixelFormat::Supported(16, 0xF800, 0x07E0, 0x001F));
    EXPECT_FALSE(PixelFormat::Supported(4, 0x8, 0x6, 0x1));             // not whole bytes
    EXPECT_FALSE(PixelFormat::Supported(16, 0xF000 | 0x0100, 0x07E0, 0x1F));  // a gap in red
    EXPECT_FALSE(PixelFormat::Supported(32, 0xFF0000, 0, 0xFF));        // no green
}

}  // namespace
}  // namespace pellex
