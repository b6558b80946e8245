// What a tick at the heaviest settings draws against what it shows, and what
// it costs drawn outline by outline against composed at the end of the tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/Mt19937Random.h"
#include "engine/Startup.h"
#include "render/DirtyTiles.h"
#include "render/PresentedSurface.h"
#include "render/RasterSurface.h"
#include "render/RingRaster.h"
#include "settings/MemoryStore.h"
#include "settings/SettingsStore.h"

namespace pellex {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTicksPerSecond = 64;

// The saver's surface as it was: every outline into the pixels at once, its
// tiles marked after each.
class OutlineByOutline final : public Surface {
public:
    OutlineByOutline(int width, int height) : raster_(width, height), tiles_(width, height) {}
    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        raster_.DrawCircleOutline(x, y, radius, color, style);
        tiles_.Mark(raster_.TakeDirtyRect());
    }
    void Clear(Color backColor) override
    {
        raster_.Clear(backColor);
        tiles_.Mark(raster_.TakeDirtyRect());
    }
    const RasterSurface& Raster() const { return raster_; }
    DirtyTiles& Changes() { return tiles_; }

private:
    RasterSurface raster_;
    DirtyTiles tiles_;
};

Settings SettingsOf(const std::vector<std::pair<std::string, std::string>>& keys)
{
    MemoryStore backend;
    if (!keys.empty()) backend.Set("Init", "Initialized");
    for (const auto& [k, v] : keys) backend.Set(k, v);
    SettingsStore store(backend);
    return LoadSettings(store);
}

// Speed 200, Number 20, Diameter 50, LineWidth 5.
Settings Heaviest(const char* rule, bool erasing, bool mergeNot)
{
    return SettingsOf({{"Rule", rule}, {"Speed", "200"}, {"Number", "20"}, {"Diameter", "50"}, {"LineWidth", "5"},
                       {"OverDraw", erasing ? "0" : "1"}, {"DrawMode", mergeNot ? "2" : "1"}, {"ChangeMode", "1"}});
}

// One animation on a surface, ticked by hand.
template <typename Target>
struct Animation {
    Animation(const Settings& settings, std::uint32_t seed) : surface(kWidth, kHeight), random(seed)
    {
        RunStartup(c, settings, kWidth, kHeight);
        surface.Clear(s.Style.BackColor);
    }
    void Tick()
    {
        FrameTick(c);
        surface.Changes().TakeInto(changed);
    }
    SaverState s;
    Target surface;
    Mt19937Random random;
    SaverContext c{s, surface, random};
    std::vector<PixelRect> changed;
};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU of one second of animation (64 ticks, the tiles taken as a display
// takes them), as per cent of a core: the same animation drawn outline by
// outline and composed per tick, in alternating rounds.
void TickCpu(benchmark::State& state, Settings settings)
{
    constexpr int kRounds = 5;
    for (auto _ : state) {
        Animation<OutlineByOutline> before(settings, 1);
        Animation<PresentedSurface> after(settings, 1);
        std::vector<double> oldCost, newCost;
        double ringsDrawn = 0;
        for (int round = 0; round < kRounds; ++round) {
            double t = ThreadCpuSeconds();
            for (int k = 0; k < kTicksPerSecond; ++k) before.Tick();
            oldCost.push_back(ThreadCpuSeconds() - t);
            t = ThreadCpuSeconds();
            for (int k = 0; k < kTicksPerSecond; ++k) {
                after.Tick();
                ringsDrawn += static_cast<double>(after.surface.RingsDrawnLastTick());
            }
            newCost.push_back(ThreadCpuSeconds() - t);
        }
        state.counters["old_core_pct"] = 100.0 * Median(oldCost);
        state.counters["new_core_pct"] = 100.0 * Median(newCost);
        state.counters["rings_per_tick"] = ringsDrawn / (kRounds * kTicksPerSecond);
        if (!std::equal(before.surface.Raster().Pixels(), before.surface.Raster().Pixels() + kWidth * kHeight,
                        after.surface.Raster().Pixels())) {
            state.SkipWithError("the composed frame differs");
        }
    }
}

// The saver's surface alone, a second of animation per iteration: what a
// profiler should look at.
void ComposedTicks(benchmark::State& state, Settings settings)
{
    Animation<PresentedSurface> animation(settings, 1);
    for (auto _ : state) {
        for (int k = 0; k < kTicksPerSecond; ++k) animation.Tick();
    }
}
// A drawing surface that draws nothing: the engine alone.
struct NoSurface final : Surface {
    NoSurface(int, int) {}
    void DrawCircleOutline(float, float, float, Color, const DrawStyle&) override {}
    void Clear(Color) override {}
    struct NoChanges {
        void TakeInto(std::vector<PixelRect>&) {}
    };
    NoChanges Changes() { return {}; }
};

// A second of animation at the saver's pace, a tick every 1/64 s with the
// thread asleep between: what the saver pays, each tick starting with caches
// that others have used meanwhile (read the CPU column). On NoSurface, the
// engine alone: what no drawing can go below.
template <typename Target>
void Paced(benchmark::State& state, const Settings& settings)
{
    Animation<Target> animation(settings, 1);
    for (auto _ : state) {
        for (int k = 0; k < kTicksPerSecond; ++k) {
            animation.Tick();
            timespec pause{0, 1000000000 / kTicksPerSecond};
            nanosleep(&pause, nullptr);
        }
    }
}
void PacedTicks(benchmark::State& state, Settings settings) { Paced<PresentedSurface>(state, settings); }
void PacedEngineTicks(benchmark::State& state, Settings settings) { Paced<NoSurface>(state, settings); }
#define PELLEX_PACED(rule)                                                                                       \
    BENCHMARK_CAPTURE(PacedTicks, rule##_erasing_copy, Heaviest(#rule, true, false))           \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->Iterations(3);                                                                                         \
    BENCHMARK_CAPTURE(PacedEngineTicks, rule, Heaviest(#rule, true, false))                       \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->Iterations(3)
PELLEX_PACED(Chase);
PELLEX_PACED(Fish2);
PELLEX_PACED(Billiards);
PELLEX_PACED(Bound2);
PELLEX_PACED(Explosion);
BENCHMARK_CAPTURE(PacedTicks, Billiards_trails_copy, Heaviest("Billiards", false, false))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_CAPTURE(ComposedTicks, Billiards_erasing_copy, Heaviest("Billiards", true, false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, Chase_erasing_mergenot, Heaviest("Chase", true, true))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, Billiards_trails_copy, Heaviest("Billiards", false, false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, Explosion_trails_copy, Heaviest("Explosion", false, false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, Chase_trails_copy, Heaviest("Chase", false, false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, Fish2_trails_copy, Heaviest("Fish2", false, false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, Bound2_trails_copy, Heaviest("Bound2", false, false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedTicks, defaults, SettingsOf({}))->Unit(benchmark::kMillisecond);

// A benchmark over one rule at the heaviest settings: erasing and trails,
// each with both pens.
#define PELLEX_HEAVIEST(bench, rule)                                                                 \
    BENCHMARK_CAPTURE(bench, rule##_erasing_copy, Heaviest(#rule, true, false))->Iterations(1);     \
    BENCHMARK_CAPTURE(bench, rule##_trails_copy, Heaviest(#rule, false, false))->Iterations(1);     \
    BENCHMARK_CAPTURE(bench, rule##_erasing_mergenot, Heaviest(#rule, true, true))->Iterations(1);  \
    BENCHMARK_CAPTURE(bench, rule##_trails_mergenot, Heaviest(#rule, false, true))->Iterations(1)

PELLEX_HEAVIEST(TickCpu, Chase);
PELLEX_HEAVIEST(TickCpu, Fish2);
PELLEX_HEAVIEST(TickCpu, Billiards);
PELLEX_HEAVIEST(TickCpu, Bound2);
PELLEX_HEAVIEST(TickCpu, Explosion);
// The first-run settings.
BENCHMARK_CAPTURE(TickCpu, defaults, SettingsOf({}))->Iterations(1);

// Counts per tick, from ticks 65..128: the ring pixels the outlines write,
// the distinct pixels they reach, the pixels that differ between two shown
// frames, and the outlines drawn outline by outline and after composing.
class PixelCounter final : public Surface {
public:
    PixelCounter(int width, int height)
        : raster_(width, height), stamps_(static_cast<std::size_t>(width) * height, 0), composed_(width, height)
    {
    }
    void DrawCircleOutline(float x, float y, float radius, Color color, const DrawStyle& style) override
    {
        raster_.DrawCircleOutline(x, y, radius, color, style);
        composed_.Add(x, y, radius, RasterSurface::PenOf(color, style));
        if (composed_.Full()) CountComposed();
        ++outlines_;
        const std::uint32_t stamp = ++lastStamp_;
        const PixelRect r = rings_.Draw(PixelFrame{stamps_.data(), raster_.Width(), raster_.Height()}, x, y, radius,
                                        RingPen::Copy(stamp, style.PenWidth));
        if (!r.Empty()) ringRows_ += r.bottom - r.top;
        for (int py = r.top; py < r.bottom; ++py) {
            const std::uint32_t* row = stamps_.data() + static_cast<std::size_t>(py) * raster_.Width();
            written_ += std::count(row + r.left, row + r.right, stamp);
        }
    }
    void Clear(Color backColor) override
    {
        composed_.Clear();
        raster_.Clear(backColor);
    }
    void Flush() override { CountComposed(); }

    // Counts of the tick just run, then a fresh start.
    struct TickCounts {
        double written, touched, differing, outlines, composedOutlines;
        // Rows of the tick's rings, and the rings and rows of a ring where
        // that ring is the last to cover some pixel (its pixels show).
        double ringRows, shownRings, shownRingRows;
    };
    TickCounts TakeTick()
    {
        TickCounts t{static_cast<double>(written_), 0, 0, static_cast<double>(outlines_),
                     static_cast<double>(composedOutlines_), static_cast<double>(ringRows_), 0, 0};
        const std::uint32_t* now = raster_.Pixels();
        const std::size_t n = stamps_.size();
        if (shown_.empty()) shown_.assign(now, now + n);
        for (std::size_t i = 0; i < n; ++i) {
            t.touched += stamps_[i] > tickStart_;
            t.differing += now[i] != shown_[i];
        }
        std::vector<std::uint32_t> rowStamps, allStamps;
        const auto width = static_cast<std::size_t>(raster_.Width());
        for (std::size_t row = 0; row < n; row += width) {
            rowStamps.clear();
            for (std::size_t i = row; i < row + width; ++i) {
                if (stamps_[i] > tickStart_) rowStamps.push_back(stamps_[i]);
            }
            std::sort(rowStamps.begin(), rowStamps.end());
            rowStamps.erase(std::unique(rowStamps.begin(), rowStamps.end()), rowStamps.end());
            t.shownRingRows += static_cast<double>(rowStamps.size());
            allStamps.insert(allStamps.end(), rowStamps.begin(), rowStamps.end());
        }
        std::sort(allStamps.begin(), allStamps.end());
        t.shownRings = static_cast<double>(std::unique(allStamps.begin(), allStamps.end()) - allStamps.begin());
        std::copy(now, now + n, shown_.begin());
        tickStart_ = lastStamp_;
        written_ = outlines_ = composedOutlines_ = ringRows_ = 0;
        return t;
    }

private:
    void CountComposed()
    {
        composed_.ForEachLive([this](const OutlineBatch::Outline&) { ++composedOutlines_; });
        composed_.Clear();
    }

    RasterSurface raster_;
    std::vector<std::uint32_t> stamps_;
    std::vector<std::uint32_t> shown_;
    RingRaster rings_;
    OutlineBatch composed_;
    std::uint32_t lastStamp_ = 0, tickStart_ = 0;
    long long written_ = 0, outlines_ = 0, composedOutlines_ = 0, ringRows_ = 0;
};

void TickPixels(benchmark::State& state, Settings settings)
{
    constexpr int kSettle = 64, kCounted = 64;
    for (auto _ : state) {
        SaverState s;
        PixelCounter surface(kWidth, kHeight);
        Mt19937Random random(1);
        SaverContext c{s, surface, random};
        RunStartup(c, settings, kWidth, kHeight);
        surface.Clear(s.Style.BackColor);
        for (int k = 0; k < kSettle; ++k) FrameTick(c);
        surface.TakeTick();
        PixelCounter::TickCounts sum{};
        for (int k = 0; k < kCounted; ++k) {
            FrameTick(c);
            const PixelCounter::TickCounts t = surface.TakeTick();
            sum.written += t.written;
            sum.touched += t.touched;
            sum.differing += t.differing;
            sum.outlines += t.outlines;
            sum.composedOutlines += t.composedOutlines;
            sum.ringRows += t.ringRows;
            sum.shownRings += t.shownRings;
            sum.shownRingRows += t.shownRingRows;
        }
        state.counters["written"] = sum.written / kCounted;
        state.counters["touched"] = sum.touched / kCounted;
        state.counters["differing"] = sum.differing / kCounted;
        state.counters["outlines"] = sum.outlines / kCounted;
        state.counters["composed"] = sum.composedOutlines / kCounted;
        state.counters["ring_rows"] = sum.ringRows / kCounted;
        state.counters["shown_rings"] = sum.shownRings / kCounted;
        state.counters["shown_ring_rows"] = sum.shownRingRows / kCounted;
    }
}

PELLEX_HEAVIEST(TickPixels, Chase);
PELLEX_HEAVIEST(TickPixels, Fish2);
PELLEX_HEAVIEST(TickPixels, Billiards);
PELLEX_HEAVIEST(TickPixels, Bound2);
PELLEX_HEAVIEST(TickPixels, Explosion);

}  // namespace
}  // namespace pellex
