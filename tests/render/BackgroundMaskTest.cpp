#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "render/BackgroundMask.h"
#include "render/RingRaster.h"

namespace pellex::test {
namespace {

// A frame, its mask and the rings drawn on both, checked against the pixels.
struct MaskedFrame {
    MaskedFrame(int w, int h, std::uint32_t background) : width(w), height(h), pixels(w * h, background), mask(w, h)
    {
        mask.Reset(background);
    }
    void Draw(float x, float y, float radius, const RingPen& pen)
    {
        const PixelRect changed = rings.Draw(PixelFrame{pixels.data(), width, height}, x, y, radius, pen, &mask);
        mask.Tidy(changed);
    }
    bool Differs(const PixelRect& r) const
    {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (pixels[y * width + x] != mask.Background()) return true;
            }
        }
        return false;
    }
    // Blocks of 64 x 8 pixels answer exactly; any other rectangle may say
    // "differs" wrongly but never "all background" wrongly.
    std::string Fault(std::mt19937& gen) const
    {
        for (int top = 0; top < height; top += 8) {
            for (int left = 0; left < width; left += 64) {
                const PixelRect block{left, top, std::min(left + 64, width), std::min(top + 8, height)};
                if (mask.AnyIn(block) != Differs(block)) {
                    return "block at " + std::to_string(left) + "," + std::to_string(top);
                }
            }
        }
        for (int k = 0; k < 40; ++k) {
            const int left = static_cast<int>(gen() % width), top = static_cast<int>(gen() % height);
            const PixelRect r{left, top, left + 1 + static_cast<int>(gen() % (width - left)),
                              top + 1 + static_cast<int>(gen() % (height - top))};
            if (Differs(r) && !mask.AnyIn(r)) return "rectangle at " + std::to_string(left) + "," + std::to_string(top);
        }
        return "";
    }

    int width, height;
    std::vector<std::uint32_t> pixels;
    BackgroundMask mask;
    RingRaster rings;
};

// Random rings in both pens (the background among the colours, so that
// erasing happens), past every edge, on frames whose sides are not whole
// words or bands, with and without wide registers.
TEST(BackgroundMask, FollowsThePixelsRingAfterRing)
{
    for (const bool wide : {true, false}) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            std::mt19937 gen(seed);
            const std::uint32_t background = seed % 2 ? 0xFF000000u : 0xFF123456u;
            MaskedFrame f(70 + static_cast<int>(gen() % 130), 20 + static_cast<int>(gen() % 45), background);
            if (!wide) {
                f.mask.DisableWideRegisters();
                f.rings.DisableWideRegisters();
            }
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int k = 0; k < 300; ++k) {
                const float x = -20.0f + (f.width + 40.0f) * unit(gen);
                const float y = -20.0f + (f.height + 40.0f) * unit(gen);
                const float radius = 30.0f * unit(gen);
                const int width = static_cast<int>(gen() % 9) - 1;
                const std::uint32_t color = gen() % 3 == 0 ? background : 0xFF000000u | (gen() & 0xFFFFFFu);
                const RingPen pen = gen() % 3 == 0 ? RingPen::MergeNot(color, width) : RingPen::Copy(color, width);
                f.Draw(x, y, radius, pen);
                // The same ring again in the background: it leaves nothing
                // of itself where the copy pen drew.
                if (!pen.Opaque() || gen() % 2) f.Draw(x, y, radius, RingPen::Copy(background, width));
                const std::string fault = f.Fault(gen);
                ASSERT_EQ(fault, "") << (wide ? "wide" : "plain") << ", seed " << seed << ", ring " << k;
            }
            // Built afresh from the pixels, it says the same.
            BackgroundMask rebuilt(f.width, f.height);
            if (!wide) rebuilt.DisableWideRegisters();
            rebuilt.Rebuild(f.pixels.data(), background);
            for (int top = 0; top < f.height; top += 8) {
                for (int left = 0; left < f.width; left += 64) {
                    const PixelRect block{left, top, std::min(left + 64, f.width), std::min(top + 8, f.height)};
                    ASSERT_EQ(rebuilt.AnyIn(block), f.mask.AnyIn(block)) << left << "," << top;
                }
            }
        }
    }
}

// What erasing relies on: a ring drawn and erased at its place leaves the
// reach of the next ring all background.
TEST(BackgroundMask, ARingDrawnAndErasedLeavesNothing)
{
    MaskedFrame f(320, 200, 0xFF000000u);
    const PixelRect reach = RingReach(100.3f, 90.7f, 25.0f, 5, f.width, f.height);
    f.Draw(100.3f, 90.7f, 25.0f, RingPen::Copy(0xFF336699u, 5));
    EXPECT_TRUE(f.mask.AnyIn(reach));
    f.Draw(100.3f, 90.7f, 25.0f, RingPen::Copy(0xFF000000u, 5));
    EXPECT_FALSE(f.mask.AnyIn(reach));
    // Merge-not twice over black: white, then black again.
    f.Draw(101.3f, 90.7f, 25.0f, RingPen::MergeNot(0xFF000000u, 5));
    EXPECT_TRUE(f.mask.AnyIn(reach));
    f.Draw(101.3f, 90.7f, 25.0f, RingPen::MergeNot(0xFF000000u, 5));
    EXPECT_FALSE(f.mask.AnyIn(reach));
}

}  // namespace
}  // namespace pellex::test
