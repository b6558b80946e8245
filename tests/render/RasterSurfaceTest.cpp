/*
 * Draws circle outlines into RasterSurface buffers and judges the result pixel by pixel. The
 * expected pixels come from a distance test in double precision, from a second surface given the
 * same calls, or from known colours. Most cases use the merge-not operation with a black pen,
 * which swaps black and white, so that a pixel combined twice or missed shows up. Drawing goes
 * through a raster that remembers pen, operation and background, so these must be set before the
 * draw they are meant for. Taking the dirty rectangle also resets it, so the place of each take
 * decides which draws it describes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "render/RasterSurface.h"

namespace pellex::test {
namespace {

// Plain ints: SetRasterOp casts them back to RasterOp, and failure messages can print them with
// <<.
constexpr int kRopCopyPen = static_cast<int>(RasterOp::CopyPen);
constexpr int kRopMergePenNot = static_cast<int>(RasterOp::MergePenNot);

// A raster that keeps a pen and a background beside it, as an animation's
// state does, so that the cases read as drawing sessions.
class StyledRaster : public RasterSurface {
public:
    using RasterSurface::RasterSurface;
    using RasterSurface::Clear;
    using RasterSurface::DrawCircleOutline;

    // The setters touch no pixels; a new value counts from the next draw or clear on.
    void SetPenWidth(std::int16_t width) { style_.PenWidth = width; }
    void SetRasterOp(int rop) { style_.Rop = static_cast<RasterOp>(rop); }
    void SetBackColor(Color color) { style_.BackColor = color; }
    // Declaring this form would hide the base's Clear(Color), were it not for the using
    // declaration above; the call with a colour resolves to the base.
    void Clear() { Clear(style_.BackColor); }
    void DrawCircleOutline(float x, float y, float radius, Color color)
    {
        // The fifth argument selects the base class's overload, so this does not call itself.
        DrawCircleOutline(x, y, radius, color, style_);
    }

private:
    // Cases that set nothing draw with DrawStyle's own defaults; some expect black after a clear
    // without having set a background.
    DrawStyle style_;
};

// Whether the pixel (px, py) belongs to the outline: its centre lies at a
// distance d from the circle's centre with r - w/2 <= d < r + w/2, where a
// pen narrower than one pixel draws one pixel wide.
enum class Ring { Out, In, Boundary };

// Compares squared distances, which spares a square root. With centre 10.5,10.5, radius 5 and pen
// 2 the edges are 4 and 6: pixel 15,10 has d2 = 25, between 16 and 36, and is In, while pixel
// 14,10 has d2 = 16, exactly on the inner edge, and is Boundary.
Ring Classify(int px, int py, double cx, double cy, double r, int pen)
{
    const double w = std::max(pen, 1);
    const double outer = r + w / 2.0;
    const double inner = r - w / 2.0;
    // No distance is below an outer edge of zero or less. Without this return the squaring would
    // lose the sign: radius -5 with pen 2 gives outer -4, whose square 16 would accept pixels up
    // to 4 away.
    if (outer <= 0.0) return Ring::Out;
    // Pixel px spans px to px + 1, so its centre is at px + 0.5.
    const double dx = px + 0.5 - cx;
    const double dy = py + 0.5 - cy;
    const double d2 = dx * dx + dy * dy;
    // Pixels a rounding error away from either edge may go either way.
    const double eps = 1e-9 * (1.0 + outer * outer);
    // The inner edge counts only when positive. A negative one means there is no hole, and its
    // square would mark pixels as doubtful along an edge that does not exist.
    if (std::abs(d2 - outer * outer) < eps || (inner > 0.0 && std::abs(d2 - inner * inner) < eps)) {
        return Ring::Boundary;
    }
    // With radius 3 and pen 11 the inner edge is -2.5, so the whole disc within 8.5 is In.
    const bool in = d2 < outer * outer && (inner <= 0.0 || d2 >= inner * inner);
    return in ? Ring::In : Ring::Out;
}

// The pen is an int here and is narrowed to 16 bits where a case hands it to the surface, so
// values must fit that range.
struct Circle {
    float x, y, r;
    int pen;
};

// Random circles over a small odd-sized surface, many of them cut by its edges.
std::vector<Circle> RandomCircles(int count, int w, int h, unsigned seed)
{
    // A fixed seed repeats the same circles within a build, so a failing index can be run again.
    std::mt19937 g(seed);
    // Centres lie up to 40 pixels outside the surface, and radii reach 50, so outlines can cross
    // an edge from either side or miss the surface.
    std::uniform_real_distribution<float> x(-40.0f, w + 40.0f), y(-40.0f, h + 40.0f), r(0.0f, 50.0f);
    // Values from -2 to 0 exercise the one-pixel minimum; wide pens often exceed twice the radius
    // and close the hole.
    std::uniform_int_distribution<int> pen(-2, 30);
    std::vector<Circle> circles;
    // One circle in seven gets a radius of at most 1.25, about the size of a pixel. Braces
    // evaluate their items left to right, so the generator is read in a fixed order: x, y, radius,
    // pen.
    for (int n = 0; n < count; ++n) circles.push_back({x(g), y(g), n % 7 == 0 ? r(g) / 40.0f : r(g), pen(g)});
    return circles;
}

// Takes the stored form of a colour, as ToPixel gives it, and compares all 32 bits, so a changed
// top byte counts as a difference too.
int CountDifferences(const RasterSurface& a, std::uint32_t pixel)
{
    // Relies on the rows lying one after another without padding.
    return static_cast<int>(std::count_if(a.Pixels(), a.Pixels() + a.Width() * a.Height(),
                                          [&](std::uint32_t p) { return p != pixel; }));
}

TEST(RasterSurface, OutlineCoversTheRingAndCombinesEachPixelOnce)
{
    // The merge-not pen 0 turns black white and white black, so a pixel
    // combined twice by one outline would be back to black.
    constexpr int W = 97, H = 61;
    for (const Circle& c : RandomCircles(400, W, H, 11)) {
      // A new surface uses the wide registers where it can; the second pass turns them off, so
      // both ways are held to the same geometry.
      for (bool wide : {true, false}) {
        StyledRaster surface(W, H);
        if (!wide) surface.DisableWideRegisters();
        surface.SetRasterOp(kRopMergePenNot);
        surface.SetPenWidth(static_cast<std::int16_t>(c.pen));
        surface.DrawCircleOutline(c.x, c.y, c.r, kBlack);
        for (int py = 0; py < H; ++py) {
            for (int px = 0; px < W; ++px) {
                const Ring ring = Classify(px, py, c.x, c.y, c.r, c.pen);
                if (ring == Ring::Boundary) continue;
                // Black pen OR NOT black pixel is white, so a covered pixel must have been
                // combined exactly once, and one outside the ring not at all.
                ASSERT_EQ(surface.PixelAt(px, py), ring == Ring::In ? kWhite : kBlack)
                    << "pixel " << px << "," << py << " of circle " << c.x << "," << c.y << " r " << c.r
                    << " pen " << c.pen;
            }
        }
        // Black OR NOT white is black again. This also tests the boundary pixels skipped above:
        // whichever way they went, the second draw must choose the same ones.
        surface.DrawCircleOutline(c.x, c.y, c.r, kBlack);
        ASSERT_EQ(CountDifferences(surface, RasterSurface::ToPixel(kBlack)), 0) << "the second draw undoes the first";
      }
    }
}

// The surface draws with the processor's wide registers where it has them;
// the plain way must give the same pixels, bit for bit, and the same dirty
// rectangles.
TEST(RasterSurface, WideAndPlainDrawingGiveTheSamePixels)
{
    constexpr int W = 301, H = 203;
    StyledRaster wide(W, H), plain(W, H);
    plain.DisableWideRegisters();
    std::vector<Circle> circles = RandomCircles(3000, W, H, 23);
    // Sizes the random circles do not reach: a ring cut by all four edges, an arc that is almost
    // straight where it crosses near x = 140, and two that leave the surface untouched. For radius
    // 1e6 and pen 32767 the inner edge is 983616.5, so the surface lies in the hole; the last ring
    // passes short of it, over 40000 pixels away.
    for (const Circle& big : {Circle{150.3f, 100.7f, 140.0f, 30}, Circle{-500.0f, 90.0f, 640.2f, 7},
                              Circle{150.0f, 100.0f, 1e6f, 32767}, Circle{1e7f, 1e7f, 1.41e7f, 3}}) {
        circles.push_back(big);
    }
    for (std::size_t n = 0; n < circles.size(); ++n) {
        const Circle& c = circles[n];
        for (StyledRaster* s : {&wide, &plain}) {
            s->SetPenWidth(static_cast<std::int16_t>(c.pen));
            // Every third circle replaces pixels and the others combine with what is there. The
            // surfaces are not cleared in between, so merge-not works on varied colours.
            s->SetRasterOp(n % 3 ? kRopMergePenNot : kRopCopyPen);
            // From n = 6 on the product exceeds 24 bits, so colours with higher bits set go
            // through both ways as well.
            s->DrawCircleOutline(c.x, c.y, c.r, static_cast<Color>(n * 0x2F1E3D));
        }
        // Taken after each circle, so the two rectangles describe that circle alone.
        const PixelRect a = wide.TakeDirtyRect(), b = plain.TakeDirtyRect();
        ASSERT_EQ((std::vector<int>{a.left, a.top, a.right, a.bottom}),
                  (std::vector<int>{b.left, b.top, b.right, b.bottom}))
            << "circle " << n;
        ASSERT_EQ(std::memcmp(wide.Pixels(), plain.Pixels(), sizeof(std::uint32_t) * W * H), 0)
            << "circle " << n << " at " << c.x << "," << c.y << " r " << c.r << " pen " << c.pen;
    }
}

TEST(RasterSurface, RingOnPixelCentresIncludesTheInnerEdgeAndExcludesTheOuter)
{
    // Centre on a pixel centre, radius 5, pen 2: distances 4 <= d < 6.
    StyledRaster surface(21, 21);
    surface.SetPenWidth(2);
    // Pixel 10 has its centre at 10.5, so the distances below are exact whole numbers. This
    // settles the edge pixels that Classify leaves open.
    surface.DrawCircleOutline(10.5f, 10.5f, 5.0f, 0x0000FF);
    EXPECT_EQ(surface.PixelAt(14, 10), 0x0000FFu) << "d = 4";
    EXPECT_EQ(surface.PixelAt(15, 10), 0x0000FFu) << "d = 5";
    EXPECT_EQ(surface.PixelAt(16, 10), kBlack) << "d = 6";
    EXPECT_EQ(surface.PixelAt(13, 10), kBlack) << "d = 3";
    EXPECT_EQ(surface.PixelAt(13, 14), 0x0000FFu) << "d = 5 diagonally (3, 4)";
    EXPECT_EQ(surface.PixelAt(10, 10), kBlack) << "unfilled";
}

TEST(RasterSurface, RasterOperationsOnRealPixels)
{
    constexpr Color kPen = 0x0080FF;
    constexpr Color kUnder = 0x345678;
    StyledRaster surface(30, 30);
    surface.SetBackColor(kWhite);
    surface.Clear();
    surface.SetRasterOp(kRopMergePenNot);
    surface.DrawCircleOutline(15.0f, 15.0f, 8.0f, kPen);
    // NOT white is 0, which leaves the pen. The centre of pixel 22,15 is about 7.52 from 15,15,
    // inside the ring of 7.5 to 8.5 that even the thinnest pen draws.
    EXPECT_EQ(surface.PixelAt(22, 15), kPen) << "over white: the pen colour";
    EXPECT_EQ(surface.PixelAt(15, 15), kWhite) << "untouched";

    surface.SetRasterOp(kRopCopyPen);
    surface.DrawCircleOutline(15.0f, 15.0f, 8.0f, kUnder);
    EXPECT_EQ(surface.PixelAt(22, 15), kUnder) << "copy pen replaces";
    surface.SetRasterOp(kRopMergePenNot);
    surface.DrawCircleOutline(15.0f, 15.0f, 8.0f, kPen);
    // NOT 0x345678 is 0xCBA987 in the low 24 bits; OR 0x0080FF gives 0xCBA9FF. The mask drops the
    // high bits that ~ sets, which PixelAt does not return.
    EXPECT_EQ(surface.PixelAt(22, 15), (kPen | ~kUnder) & 0xFFFFFFu) << "pen OR NOT pixel";
    // Read from the raw buffer because the top byte matters here: NOT alone would turn 0xFF into
    // 0.
    EXPECT_EQ(surface.Pixels()[15 * 30 + 22] >> 24, 0xFFu) << "pixels stay opaque";

    // The merge-not erase with the white pen turns every covered pixel white.
    surface.DrawCircleOutline(15.0f, 15.0f, 8.0f, kWhite);
    // White OR anything is white, and the pixels outside the ring are still white from the clear,
    // so the whole buffer must match.
    EXPECT_EQ(CountDifferences(surface, RasterSurface::ToPixel(kWhite)), 0);
}

TEST(RasterSurface, EraseInTheBackgroundColourRestoresEveryPixel)
{
    constexpr int W = 131, H = 77;
    // The pairs for which drawing in the background colour erases: copy pen works with any
    // background, merge-not needs white, since its result is then white whatever lay beneath.
    for (const auto& [rop, back] : {std::pair{kRopCopyPen, kBlack}, std::pair{kRopMergePenNot, kWhite}}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            StyledRaster surface(W, H);
            // Odd seeds draw the plain way, even seeds with wide registers where present.
            if (seed % 2) surface.DisableWideRegisters();
            surface.SetBackColor(back);
            surface.Clear();
            surface.SetRasterOp(rop);
            const std::vector<Circle> circles = RandomCircles(12, W, H, seed);
            for (const Circle& c : circles) {
                surface.SetPenWidth(static_cast<std::int16_t>(c.pen));
                // Runs from 0x019A3C to 0x289A3C, so the colour is neither of the two backgrounds.
                surface.DrawCircleOutline(c.x, c.y, c.r, 0x10000u * seed + 0x9A3Cu);
            }
            for (auto it = circles.rbegin(); it != circles.rend(); ++it) {
                // The surface remembers only the last pen, so each erase must restore the width
                // its ring was drawn with, or part of the ring would stay.
                surface.SetPenWidth(static_cast<std::int16_t>(it->pen));
                surface.DrawCircleOutline(it->x, it->y, it->r, back);
            }
            ASSERT_EQ(CountDifferences(surface, RasterSurface::ToPixel(back)), 0) << "rop " << rop << " seed " << seed;
        }
    }
}

TEST(RasterSurface, PenWidthsBelowOneDrawOnePixelWide)
{
    // -32768 is the lowest 16-bit value, which has no positive counterpart in that type.
    for (std::int16_t pen : {0, -1, -32768}) {
        StyledRaster one(40, 40), odd(40, 40);
        one.SetPenWidth(1);
        odd.SetPenWidth(pen);
        one.DrawCircleOutline(20.3f, 19.7f, 11.2f, kWhite);
        odd.DrawCircleOutline(20.3f, 19.7f, 11.2f, kWhite);
        EXPECT_EQ(std::memcmp(one.Pixels(), odd.Pixels(), 40 * 40 * 4), 0) << "pen " << pen;
    }
}

TEST(RasterSurface, OddInputsAreSkippedOrClippedQuickly)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case {
        float x, y, r;
        std::int16_t pen;
        bool drawsSomething;
    };
    // The steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    // The edges decide what is expected. Radius -1 with pen 3 has its outer edge at 0.5: from
    // 50,50 the nearest pixel centre is 0.71 away, from 50.5,50.5 it is at distance 0. Floats near
    // 2e9 are 128 apart, so 2e9f - 40 rounds back to 2e9 and that ring crosses near x = 0, not 40.
    // The ring centred at -1e6 crosses near x = 50.
    for (const Case& k : {Case{kNaN, 10, 5, 1, false}, Case{10, kNaN, 5, 1, false}, Case{10, 10, kNaN, 1, false},
                          Case{kInf, 10, 5, 1, false}, Case{10, -kInf, 5, 1, false}, Case{10, 10, kInf, 1, false},
                          Case{kMax, kMax, kMax, 32767, false}, Case{-kMax, 10, kMax, 3, false},
                          Case{1e30f, 1e30f, 5, 3, false}, Case{-1e9f, 50, 5, 3, false}, Case{50, 50, -50, 3, false},
                          // A negative radius still draws the pixels within r + w/2 of the centre.
                          Case{50, 50, -1, 3, false}, Case{50.5f, 50.5f, -1, 3, true},
                          // The buffer deep inside a huge ring, then crossed by one.
                          Case{50, 50, 1e30f, 3, false}, Case{50, 50, 1e6f, 32767, false},
                          Case{50, 50, 10, 32767, true}, Case{2e9f, 50, 2e9f - 40, 1, true},
                          Case{-1e6f, 50, 1000050.0f, 5, true}}) {
        StyledRaster surface(100, 100);
        surface.SetPenWidth(k.pen);
        surface.DrawCircleOutline(k.x, k.y, k.r, kWhite);
        const int drawn = CountDifferences(surface, RasterSurface::ToPixel(kBlack));
        EXPECT_EQ(drawn > 0, k.drawsSomething) << k.x << "," << k.y << " r " << k.r << " pen " << k.pen;
        const PixelRect dirty = surface.TakeDirtyRect();
        // Checked one way only: a rectangle may be reported although no pixel changed, but it must
        // stay within the surface.
        if (k.drawsSomething) {
            EXPECT_FALSE(dirty.Empty());
        }
        EXPECT_TRUE(dirty.Empty() || (dirty.left >= 0 && dirty.top >= 0 && dirty.right <= 100 && dirty.bottom <= 100));
    }
    // Bounds all the cases together, so work must follow the clipped area: stepping through the
    // rows of a ring of radius 1e30 would not end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    // Zero and negative sizes give an empty surface, on which drawing and clearing must return
    // without touching a pixel.
    StyledRaster empty(0, -5);
    empty.DrawCircleOutline(0, 0, 10, kWhite);
    empty.Clear();
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
}

TEST(RasterSurface, HugePenFillsTheWholeBufferOnce)
{
    StyledRaster surface(64, 48);
    surface.SetPenWidth(32767);
    surface.SetRasterOp(kRopMergePenNot);
    // The edges are -16363.5 and 16403.5, so there is no hole and every pixel is inside. White
    // everywhere means each was combined once; a second time would turn it black again.
    surface.DrawCircleOutline(10.0f, 10.0f, 20.0f, kBlack);
    EXPECT_EQ(CountDifferences(surface, RasterSurface::ToPixel(kWhite)), 0);
}

TEST(RasterSurface, ClearFillsWithTheBackgroundColour)
{
    StyledRaster surface(33, 17);
    surface.DrawCircleOutline(10.0f, 10.0f, 5.0f, 0x123456);
    surface.SetBackColor(0x0A0B0C);
    (void)surface.TakeDirtyRect();
    surface.Clear();
    EXPECT_EQ(CountDifferences(surface, RasterSurface::ToPixel(0x0A0B0C)), 0);
    // The last pixel of the last row, the one a fill that stops short would miss.
    EXPECT_EQ(surface.PixelAt(32, 16), 0x0A0B0Cu);
    const PixelRect dirty = surface.TakeDirtyRect();
    EXPECT_EQ((std::vector<int>{dirty.left, dirty.top, dirty.right, dirty.bottom}), (std::vector<int>{0, 0, 33, 17}));
    EXPECT_TRUE(surface.TakeDirtyRect().Empty()) << "taking the rect resets it";
}

TEST(RasterSurface, DirtyRectCoversEveryChangedPixel)
{
    constexpr int W = 90, H = 70;
    StyledRaster surface(W, H);
    // Holds the pixels as they were at the last take, the state the next rectangle is measured
    // against.
    std::vector<std::uint32_t> before(surface.Pixels(), surface.Pixels() + W * H);
    const std::vector<Circle> circles = RandomCircles(300, W, H, 5);
    for (std::size_t n = 0; n < circles.size(); ++n) {
        const Circle& c = circles[n];
        surface.SetPenWidth(static_cast<std::int16_t>(c.pen));
        surface.SetRasterOp(n % 2 ? kRopCopyPen : kRopMergePenNot);
        surface.DrawCircleOutline(c.x, c.y, c.r, static_cast<Color>(n * 0x1F3D5B));
        // Skips the refresh of the copy along with the take, so both keep spanning the same draws:
        // at n = 1 the rectangle must cover circles 0 and 1.
        if (n % 3 == 0) continue;  // several draws may gather in one rect
        const PixelRect dirty = surface.TakeDirtyRect();
        for (int py = 0; py < H; ++py) {
            for (int px = 0; px < W; ++px) {
                const std::size_t at = static_cast<std::size_t>(py) * W + px;
                // Unchanged pixels may lie inside the rectangle; only a changed one outside it is
                // a fault.
                if (surface.Pixels()[at] == before[at]) continue;
                ASSERT_TRUE(px >= dirty.left && px < dirty.right && py >= dirty.top && py < dirty.bottom)
                    << "pixel " << px << "," << py << " after circle " << n;
            }
        }
        EXPECT_TRUE(dirty.Empty() || (dirty.left >= 0 && dirty.top >= 0 && dirty.right <= W && dirty.bottom <= H));
        before.assign(surface.Pixels(), surface.Pixels() + W * H);
    }
}

// A display's buffer handed in from outside: every pixel lands there, exactly
// as in a surface's own buffer, and nothing is written around it.
TEST(RasterSurface, DrawsIntoTheCallersMemory)
{
    constexpr int W = 71, H = 43, kGuard = 16;
    constexpr std::uint32_t kGuardPixel = 0x5A5A5A5Au;
    // The surface gets the middle of this block, with 16 marked pixels before and after it.
    // Declared first, the memory outlives the surface that draws into it.
    std::vector<std::uint32_t> memory(W * H + 2 * kGuard, kGuardPixel);
    StyledRaster outside(W, H, memory.data() + kGuard), own(W, H);
    EXPECT_EQ(outside.Pixels(), memory.data() + kGuard);
    // The block was filled with the guard value, so black here shows that construction filled the
    // caller's pixels.
    EXPECT_EQ(CountDifferences(outside, RasterSurface::ToPixel(kBlack)), 0) << "starts black as its own buffer does";
    const std::vector<Circle> circles = RandomCircles(200, W, H, 31);
    for (std::size_t n = 0; n < circles.size(); ++n) {
        const Circle& c = circles[n];
        for (StyledRaster* s : {&outside, &own}) {
            // A clear to a new colour halfway, so that a full fill also runs against the guards.
            if (n == 100) {
                s->SetBackColor(0x336699);
                s->Clear();
            }
            s->SetPenWidth(static_cast<std::int16_t>(c.pen));
            s->SetRasterOp(n % 2 ? kRopCopyPen : kRopMergePenNot);
            s->DrawCircleOutline(c.x, c.y, c.r, static_cast<Color>(n * 0x1F3D5B));
        }
    }
    ASSERT_EQ(std::memcmp(outside.Pixels(), own.Pixels(), sizeof(std::uint32_t) * W * H), 0);
    // These catch writes before the first or after the last pixel; a write into a wrong row inside
    // the buffer would show in the comparison above.
    for (int k = 0; k < kGuard; ++k) {
        ASSERT_EQ(memory[k], kGuardPixel);
        ASSERT_EQ(memory[kGuard + W * H + k], kGuardPixel);
    }
}

// The rasteriser keeps the rows of recent rings for rings of the same size
// and the same place within a pixel. Each ring drawn on a surface that has
// drawn many others must get exactly the pixels a fresh surface gives it: the
// same fraction at other whole offsets (negative ones too, and cut by every
// edge), other fractions, fractions one float apart, pens wider than the
// radius.
TEST(RasterSurface, KeptRowsGiveEveryRingTheSamePixelsAsAFreshSurface)
{
    constexpr int W = 97, H = 61;
    std::vector<Circle> rings;
    // Six by six places with eight rings each, 288 in all. The sums round to the nearest float, so
    // a fraction may differ in its last bits from one whole offset to another.
    for (float x : {-40.0f, -3.0f, 10.0f, 48.0f, W - 10.0f, W + 40.0f}) {
        for (float y : {-45.0f, -2.0f, 7.0f, 30.0f, H - 6.0f, H + 44.0f}) {
            rings.push_back({x + 0.37f, y + 0.61f, 50.0f, 5});
            // The neighbouring float in x, and in the next line in y: rows kept for almost the
            // same place must not give other pixels than a fresh draw.
            rings.push_back({std::nextafter(x + 0.37f, 1e9f), y + 0.61f, 50.0f, 5});
            rings.push_back({x + 0.37f, std::nextafter(y + 0.61f, -1e9f), 50.0f, 5});
            rings.push_back({x + 0.9f, y + 0.13f, 50.0f, 5});
            rings.push_back({x + 0.02f, y + 0.97f, 50.0f, 5});
            rings.push_back({x + 0.5f, y + 0.5f, 20.0f, 3});   // edges through pixel centres
            rings.push_back({x + 0.37f, y + 0.61f, 3.0f, 11});  // pen wider than the radius: no hole
            rings.push_back({x + 0.37f, y + 0.61f, 50.0f, 6});  // same radius, another pen
        }
    }
    for (bool wide : {true, false}) {
        StyledRaster shared(W, H);
        if (!wide) shared.DisableWideRegisters();
        shared.SetRasterOp(kRopMergePenNot);
        for (int round = 0; round < 2; ++round) {  // the second round finds every ring kept
            for (std::size_t n = 0; n < rings.size(); ++n) {
                const Circle& c = rings[n];
                // Keeps its wide registers in both passes, so the plain pass also compares the two
                // ways of drawing.
                StyledRaster fresh(W, H);
                fresh.SetRasterOp(kRopMergePenNot);
                fresh.SetPenWidth(static_cast<std::int16_t>(c.pen));
                fresh.DrawCircleOutline(c.x, c.y, c.r, kBlack);
                shared.SetPenWidth(static_cast<std::int16_t>(c.pen));
                shared.DrawCircleOutline(c.x, c.y, c.r, kBlack);
                ASSERT_EQ(std::memcmp(shared.Pixels(), fresh.Pixels(), sizeof(std::uint32_t) * W * H), 0)
                    << (wide ? "wide" : "plain") << " round " << round << " ring " << n << " at " << c.x << ","
                    << c.y << " r " << c.r << " pen " << c.pen;
                // Turns the ring black again, so that the shared surface starts the next ring as a
                // fresh one does.
                shared.DrawCircleOutline(c.x, c.y, c.r, kBlack);
                ASSERT_EQ(CountDifferences(shared, RasterSurface::ToPixel(kBlack)), 0) << "ring " << n;
            }
        }
    }
}

// A clear fills only what was drawn since the clear before, unless the
// background colour changed; the pixels must be those of a full fill, and the
// dirty rectangle must cover what the clear changed.
TEST(RasterSurface, ClearsGiveTheBackgroundEverywhereWhateverWasDrawnBefore)
{
    constexpr int W = 83, H = 59;
    StyledRaster surface(W, H);
    std::vector<std::uint32_t> before(surface.Pixels(), surface.Pixels() + W * H);
    std::mt19937 g(7);
    const std::vector<Circle> circles = RandomCircles(200, W, H, 31);
    // Repeated entries make it likely that two clears in a row use the same colour, the case where
    // only the drawn part is filled; the rest change colour and need a full fill.
    const Color backs[] = {kBlack, kBlack, kBlack, 0x123456, kWhite, kWhite};
    for (std::size_t n = 0; n < circles.size(); ++n) {
        const Circle& c = circles[n];
        surface.SetPenWidth(static_cast<std::int16_t>(c.pen));
        surface.SetRasterOp(n % 2 ? kRopCopyPen : kRopMergePenNot);
        surface.DrawCircleOutline(c.x, c.y, c.r, static_cast<Color>(n * 0x1F3D5B));
        if (g() % 4) continue;  // several outlines between clears, or none
        const Color back = backs[g() % std::size(backs)];
        surface.SetBackColor(back);
        // Copied after the outlines and just before the clear, so the differences found below are
        // the clear's own.
        before.assign(surface.Pixels(), surface.Pixels() + W * H);
        (void)surface.TakeDirtyRect();
        surface.Clear();
        // Looks at the whole surface, so a drawn pixel that a partial fill left out is found
        // wherever it lies.
        ASSERT_EQ(CountDifferences(surface, RasterSurface::ToPixel(back)), 0) << "clear after circle " << n;
        const PixelRect dirty = surface.TakeDirtyRect();
        for (int py = 0; py < H; ++py) {
            for (int px = 0; px < W; ++px) {
                const std::size_t at = static_cast<std::size_t>(py) * W + px;
                if (surface.Pixels()[at] == before[at]) continue;
                ASSERT_TRUE(px >= dirty.left && px < dirty.right && py >= dirty.top && py < dirty.bottom)
                    << "pixel " << px << "," << py << " after the clear following circle " << n;
            }
        }
    }
}

TEST(RasterSurface, ClearFillsOnlyWhatWasDrawnSinceTheLastClearInTheSameColour)
{
    StyledRaster surface(200, 100);
    // The buffer is black already, yet the first clear has no earlier one to build on.
    surface.Clear();
    const PixelRect first = surface.TakeDirtyRect();
    EXPECT_EQ((std::vector<int>{first.left, first.top, first.right, first.bottom}), (std::vector<int>{0, 0, 200, 100}))
        << "the first clear fills everything";

    surface.Clear();
    EXPECT_TRUE(surface.TakeDirtyRect().Empty()) << "nothing drawn, nothing to fill";

    surface.SetPenWidth(3);
    surface.DrawCircleOutline(20.5f, 30.5f, 5.0f, kWhite);
    // Taking this rectangle resets what is reported as dirty, but the clear that follows must
    // still know where the ring is: the area to fill has to be kept apart from the dirty
    // rectangle.
    const PixelRect ring = surface.TakeDirtyRect();
    surface.Clear();
    const PixelRect cleared = surface.TakeDirtyRect();
    // Equal, not merely covering: the clear fills the ring's rectangle and nothing beyond it.
    EXPECT_EQ((std::vector<int>{cleared.left, cleared.top, cleared.right, cleared.bottom}),
              (std::vector<int>{ring.left, ring.top, ring.right, ring.bottom}));
    EXPECT_EQ(CountDifferences(surface, RasterSurface::ToPixel(kBlack)), 0);

    // The same small ring as before, so only the new colour can be the reason for the full fill
    // expected below.
    surface.DrawCircleOutline(20.5f, 30.5f, 5.0f, kWhite);
    surface.SetBackColor(0x0A0B0C);
    (void)surface.TakeDirtyRect();
    surface.Clear();
    const PixelRect recoloured = surface.TakeDirtyRect();
    EXPECT_EQ((std::vector<int>{recoloured.left, recoloured.top, recoloured.right, recoloured.bottom}),
              (std::vector<int>{0, 0, 200, 100}))
        << "a new background colour fills everything";
    EXPECT_EQ(CountDifferences(surface, RasterSurface::ToPixel(0x0A0B0C)), 0);
}

}  // namespace
}  // namespace pellex::test
