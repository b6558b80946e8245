#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/Mt19937Random.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"
#include "render/DirtyTiles.h"
#include "render/PresentedSurface.h"
#include "render/RasterSurface.h"
#include "rules/RuleTable.h"
#include "settings/MemoryStore.h"
#include "settings/SettingsStore.h"

namespace pellex::test {
namespace {

// The saver's surface next to a raster that draws every outline at once: the
// composed frame must equal it after every flush, and the tiles the saver's
// surface reports must hold every pixel that changed since the last flush.
class SideBySide final : public Surface {
public:
    SideBySide(int width, int height)
        : width_(width), height_(height), reference_(width, height), composed_(width, height),
          shown_(reference_.Pixels(), reference_.Pixels() + static_cast<std::size_t>(width) * height)
    {
    }
    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        reference_.DrawCircleOutline(x, y, radius, color, style);
        composed_.DrawCircleOutline(x, y, radius, color, style);
    }
    void Clear(Color backColor) override
    {
        reference_.Clear(backColor);
        composed_.Clear(backColor);
    }
    void Flush() override { composed_.Flush(); }
    PresentedSurface& Composed() { return composed_; }

    // Flushes, then compares; describes the first fault, or returns "".
    std::string Check()
    {
        Flush();
        const std::uint32_t* want = reference_.Pixels();
        const std::uint32_t* got = composed_.Raster().Pixels();
        std::vector<std::uint8_t> covered(shown_.size(), 0);
        for (const PixelRect& r : composed_.Changes().Take()) {
            for (int y = r.top; y < r.bottom; ++y) std::fill_n(covered.begin() + y * width_ + r.left, r.Width(), 1);
        }
        std::string fault;
        for (int y = 0; y < height_ && fault.empty(); ++y) {
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
                if (got[i] != want[i]) {
                    fault = "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
                    break;
                }
                if (got[i] != shown_[i] && !covered[i]) {
                    fault = "pixel " + std::to_string(x) + "," + std::to_string(y) + " changed outside the tiles";
                    break;
                }
            }
        }
        std::copy(got, got + shown_.size(), shown_.begin());
        return fault;
    }

private:
    int width_, height_;
    RasterSurface reference_;
    PresentedSurface composed_;
    std::vector<std::uint32_t> shown_;
};

// Random outlines, in stretches of ticks where many come again at a place
// drawn a few outlines before (as erasing does) and stretches where none do
// (as trails do), so that the surface composes, gives up composing and takes
// it up again; some at places a whole pixel apart or exactly one float apart,
// rings past every edge, both pens, every pen width, clears at random points,
// and a first tick longer than the surface holds back at once.
TEST(ComposedDrawing, RandomOutlinesGiveTheFramesOfDrawingEachAtOnce)
{
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 gen(seed);
        const int width = 37 + static_cast<int>(gen() % 90);
        const int height = 23 + static_cast<int>(gen() % 70);
        SideBySide surface(width, height);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        struct Place {
            float x, y, radius;
            std::int16_t pen;
        };
        std::vector<Place> recent;
        DrawStyle style;
        const int ticks = 2 * PresentedSurface::kTicksBetweenTries + 40;
        for (int tick = 0; tick < ticks; ++tick) {
            const bool repeats = tick < 30 || tick >= ticks - 30;
            const int outlines = tick == 0 ? static_cast<int>(OutlineBatch::kMaxOutlines) + 300
                                           : static_cast<int>(gen() % 60);
            for (int k = 0; k < outlines; ++k) {
                Place p;
                const unsigned pick = gen() % 10;
                if (repeats && pick < 6 && !recent.empty()) {
                    p = recent[gen() % recent.size()];  // the same ring again
                    if (pick == 0) p.x = std::nextafter(p.x, 1e9f);
                    if (pick == 1) p.y += 1.0f;
                } else {
                    p.x = -15.0f + (width + 30.0f) * unit(gen);
                    p.y = -15.0f + (height + 30.0f) * unit(gen);
                    p.radius = gen() % 8 == 0 ? unit(gen) : 25.0f * unit(gen);
                    p.pen = static_cast<std::int16_t>(gen() % 9) - 1;
                    if (gen() % 4 == 0) p.x = std::floor(p.x);  // pixel-centred and whole places
                }
                recent.push_back(p);
                if (recent.size() > 48) recent.erase(recent.begin());
                style.PenWidth = p.pen;
                style.Rop = gen() % 3 == 0 ? RasterOp::MergePenNot : RasterOp::CopyPen;
                const Color color = gen() % 3 == 0 ? kBlack : (gen() & 0xFFFFFFu);
                surface.DrawCircleOutline(p.x, p.y, p.radius, color, style);
                if (gen() % 997 == 0) surface.Clear(gen() % 2 ? kBlack : 0x123456);
            }
            ASSERT_EQ(surface.Check(), "") << "seed " << seed << ", tick " << tick;
        }
    }
}

// Whole animations: random settings under every rule, tick after tick.
TEST(ComposedDrawing, EveryRuleGivesTheFramesOfDrawingEachAtOnce)
{
    std::mt19937 gen(2024);
    for (const Rule& rule : Rules()) {
        for (int run = 0; run < 4; ++run) {
            MemoryStore backend;
            backend.Set("Init", "Initialized");
            backend.Set("Rule", std::string(rule.name));
            backend.Set("Speed", std::to_string(1 + gen() % 60));
            backend.Set("Number", std::to_string(1 + gen() % 20));
            backend.Set("Diameter", std::to_string(1 + gen() % 40));
            backend.Set("LineWidth", std::to_string(1 + gen() % 8));
            backend.Set("OverDraw", run % 2 ? "1" : "0");
            backend.Set("DrawMode", run / 2 ? "2" : "1");
            backend.Set("ChangeMode", std::to_string(1 + gen() % 4));
            SettingsStore store(backend);
            const int width = 160 + static_cast<int>(gen() % 200);
            const int height = 120 + static_cast<int>(gen() % 150);
            SaverState s;
            SideBySide surface(width, height);
            Mt19937Random random(gen());
            SaverContext c{s, surface, random};
            RunStartup(c, LoadSettings(store), width, height);
            surface.Clear(s.Style.BackColor);
            for (int tick = 1; tick <= 40; ++tick) {
                FrameTick(c);
                if (tick % 16 == 0) PeriodicChange(c);
                ASSERT_EQ(surface.Check(), "") << std::string(rule.name) << " run " << run << ", tick " << tick;
            }
        }
    }
}

// Erasing at speed (rings drawn and erased a sweep later, far more than the
// mask needs) after a stretch of trails: the mask is dropped while trails
// draw, built again from the pixels the trails left, and the frames stay
// those of drawing each ring at once, holes cut into the trails included.
TEST(ComposedDrawing, RingsThatChangeNothingAreLeftOutAfterTrailsAsWell)
{
    SideBySide surface(300, 200);
    PresentedSurface& composed = surface.Composed();
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const RasterOp rop : {RasterOp::CopyPen, RasterOp::MergePenNot}) {
        const DrawStyle style{5, rop, kBlack};
        surface.Clear(kBlack);
        for (int tick = 0; tick < 3; ++tick) {  // trails
            for (int k = 0; k < 80; ++k) {
                surface.DrawCircleOutline(300.0f * unit(gen), 200.0f * unit(gen), 20.0f, gen() & 0xFFFFFF, style);
            }
            ASSERT_EQ(surface.Check(), "") << "trails, tick " << tick;
            EXPECT_FALSE(composed.Masking());
        }
        float x = 20.5f, y = 30.25f;
        bool shown = true;  // erased over the trails all the same
        const auto erasingTick = [&] {
            for (int sweep = 0; sweep < 2 * PresentedSurface::kRingsWorthAMask; ++sweep) {
                float nx = x + 0.75f * unit(gen) - 0.25f, ny = y + 0.5f * unit(gen) - 0.25f;
                if (nx > 280.0f || ny < 25.0f || ny > 175.0f) nx = 20.5f, ny = 100.25f;
                // Erases the ring of the last sweep (merge-not would draw one
                // where there is none).
                if (shown) surface.DrawCircleOutline(x, y, 20.0f, kBlack, style);
                surface.DrawCircleOutline(nx, ny, 20.0f, 0x3366CC, style);
                shown = true;
                x = nx;
                y = ny;
            }
            return surface.Check();
        };
        for (int tick = 0; tick < PresentedSurface::kTicksBetweenTries + 3; ++tick) {
            ASSERT_EQ(erasingTick(), "") << "erasing over trails, tick " << tick;
        }
        EXPECT_TRUE(composed.Masking()) << (rop == RasterOp::CopyPen ? "copy pen" : "merge-not");
        // Once the trails are gone, a tick draws the ring of the last tick
        // erased, the last ring, and the few that cross either.
        surface.Clear(kBlack);
        shown = false;
        for (int tick = 0; tick < 3; ++tick) ASSERT_EQ(erasingTick(), "") << "erasing, tick " << tick;
        EXPECT_LT(composed.RingsDrawnLastTick(), 2 * PresentedSurface::kRingsWorthAMask / 8);
    }
}

// How many rings a tick of a few outlines leaves to draw: the count is what
// makes erasing cheaper, and what must not shrink where pixels would change.
TEST(ComposedDrawing, ARingDrawnAgainAtItsPlaceIsDrawnOnce)
{
    struct Case {
        const char* name;
        bool mergeNot;
        float betweenX;  // centre of a ring drawn in between, on the same row
        float firstX;    // the first ring's centre (the second is at 100)
        std::size_t drawn;
    };
    const Case cases[] = {
        {"copy pen, nothing near between", false, 400.0f, 100.0f, 2},
        {"copy pen, a ring across it between", false, 120.0f, 100.0f, 2},
        {"merge-not, nothing near between", true, 400.0f, 100.0f, 2},
        {"merge-not, a ring across it between", true, 120.0f, 100.0f, 3},
        {"copy pen, a whole pixel apart", false, 400.0f, 101.0f, 3},
        {"copy pen, the ring between wholly off the frame", false, -400.0f, 100.0f, 1},
    };
    for (const Case& c : cases) {
        OutlineBatch batch(640, 480);
        const auto pen = [&](std::uint32_t pixel) {
            return c.mergeNot ? RingPen::MergeNot(pixel, 5) : RingPen::Copy(pixel, 5);
        };
        batch.Add(c.firstX, 100.25f, 50.0f, pen(0xFF336699u));
        batch.Add(c.betweenX, 100.25f, 50.0f, pen(0xFF996633u));
        batch.Add(100.0f, 100.25f, 50.0f, pen(0xFF000000u));
        std::size_t drawn = 0;
        batch.ForEachLive([&](const OutlineBatch::Outline&) { ++drawn; });
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }
}

// The dialog's most circles, each erased a sweep after it was drawn: every
// erase finds its ring, with the other circles' rings between.
TEST(ComposedDrawing, EveryRingErasedASweepLaterIsComposedWithIt)
{
    constexpr int kCircles = 20, kSweeps = 50;
    OutlineBatch batch(1920, 1080);
    const auto place = [](int circle, int sweep) {
        return std::pair{40.0f + 90.0f * (circle % 20) + 0.37f * sweep, 60.0f + 300.0f * (circle / 20) + 0.21f * sweep};
    };
    for (int sweep = 1; sweep <= kSweeps; ++sweep) {
        for (int c = 0; c < kCircles; ++c) {
            const auto [ox, oy] = place(c, sweep - 1);
            const auto [nx, ny] = place(c, sweep);
            batch.Add(ox, oy, 25.0f, RingPen::Copy(0xFF000000u, 5));
            batch.Add(nx, ny, 25.0f, RingPen::Copy(0xFF336699u, 5));
        }
    }
    std::size_t live = 0;
    batch.ForEachLive([&](const OutlineBatch::Outline&) { ++live; });
    // The first erases (their rings were drawn before), then one ring per draw.
    EXPECT_EQ(live, static_cast<std::size_t>(kCircles + kCircles * kSweeps));
}

// Ticks that spare many rings keep composing; a tick that spares few draws
// the next ones at once, until composing is tried again.
TEST(ComposedDrawing, ComposingStopsWhereItSparesLittleAndIsTriedAgain)
{
    PresentedSurface surface(320, 240);
    const DrawStyle style{5, RasterOp::CopyPen, kBlack};
    const auto tick = [&](bool erasing) {
        for (int step = 0; step < 10; ++step) {
            const float x = 40.0f + 3.5f * step;
            surface.DrawCircleOutline(x, 100.5f, 20.0f, 0x336699, style);
            if (erasing) surface.DrawCircleOutline(x, 100.5f, 20.0f, kBlack, style);
        }
        surface.Flush();
    };
    tick(true);
    EXPECT_TRUE(surface.Composing());
    tick(false);
    EXPECT_FALSE(surface.Composing());
    for (int k = 1; k < PresentedSurface::kTicksBetweenTries - 1; ++k) tick(true);
    EXPECT_FALSE(surface.Composing());
    tick(true);
    EXPECT_TRUE(surface.Composing());
    tick(true);
    EXPECT_TRUE(surface.Composing());
}

}  // namespace
}  // namespace pellex::test
