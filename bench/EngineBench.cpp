#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/RasterSurface.h"
#include "engine/FrameDriver.h"
#include "engine/Startup.h"

namespace pellex {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using Settings = std::initializer_list<std::pair<const char*, const char*>>;

// A saver started from the given settings on a full-HD raster surface, as
// the saver window would hold it.
struct Scene {
    explicit Scene(Settings settings) : surface(kWidth, kHeight), random(1)
    {
        backend.Set("Init", "Initialized");
        backend.Set("Rule", "Standard");
        for (const auto& [k, v] : settings) backend.Set(k, v);
        SettingsStore store(backend);
        RunStartup(c, LoadSettings(store), kWidth, kHeight);
        surface.Clear(s.Style.BackColor);
    }
    MemoryStore backend;
    SaverState s;
    RasterSurface surface;
    Mt19937Random random;
    SaverContext c{s, surface, random};
};

void StandardTick(benchmark::State& state, Settings settings)
{
    Scene scene(settings);
    for (auto _ : state) {
        FrameTick(scene.c);
        benchmark::DoNotOptimize(scene.surface.Pixels());
        benchmark::ClobberMemory();
    }
    state.counters["steps/tick"] = scene.s.Speed;
}

// The first-run defaults, as the saver runs them: what a tick of the saver
// costs before anything is presented (the floor under its CPU use).
BENCHMARK_CAPTURE(StandardTick, defaults_Gravitation,
                  {{"Rule", "Gravitation"}, {"Speed", "20"}, {"Number", "5"}, {"Diameter", "10"}, {"LineWidth", "3"},
                   {"OverDraw", "1"}, {"DrawMode", "1"}, {"ChangeMode", "1"}})
    ->Unit(benchmark::kMicrosecond);
// (a) the first-run settings of the Standard rule; (b) the heaviest the settings dialog allows in
// circles, speed and size. The erasing variants draw twice per step.
BENCHMARK_CAPTURE(StandardTick, a_Speed20_Number5_Diameter10_Line3,
                  {{"Speed", "20"}, {"Number", "5"}, {"Diameter", "10"}, {"LineWidth", "3"}, {"OverDraw", "1"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StandardTick, a_erasing,
                  {{"Speed", "20"}, {"Number", "5"}, {"Diameter", "10"}, {"LineWidth", "3"}, {"OverDraw", "0"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StandardTick, b_Speed200_Number20_Diameter50_Line5,
                  {{"Speed", "200"}, {"Number", "20"}, {"Diameter", "50"}, {"LineWidth", "5"}, {"OverDraw", "1"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StandardTick, b_erasing,
                  {{"Speed", "200"}, {"Number", "20"}, {"Diameter", "50"}, {"LineWidth", "5"}, {"OverDraw", "0"}})
    ->Unit(benchmark::kMicrosecond);

// A hand-edited Diameter 0 under Explosion: every sweep bursts, so a tick is
// Speed clears of the whole frame, each followed by 20 outlines.
BENCHMARK_CAPTURE(StandardTick, Explosion_Diameter0_Speed20,
                  {{"Rule", "Explosion"}, {"Speed", "20"}, {"Number", "20"}, {"Diameter", "0"}, {"LineWidth", "3"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StandardTick, Explosion_Diameter0_Speed200,
                  {{"Rule", "Explosion"}, {"Speed", "200"}, {"Number", "20"}, {"Diameter", "0"}, {"LineWidth", "3"}})
    ->Unit(benchmark::kMicrosecond);

// Pixels in one outline, counted by drawing it with the merge-not pen 0
// over black, which turns each of its pixels white exactly once.
int RingPixels(float x, float y, float radius, std::int16_t pen)
{
    RasterSurface probe(kWidth, kHeight);
    probe.DrawCircleOutline(x, y, radius, kBlack, DrawStyle{pen, RasterOp::MergePenNot, kBlack});
    const std::uint32_t white = RasterSurface::ToPixel(kWhite);
    return static_cast<int>(std::count(probe.Pixels(), probe.Pixels() + kWidth * kHeight, white));
}

// Rings of radius 200 and pen 20 at centres that keep them whole on screen.
void RingThroughput(benchmark::State& state)
{
    const DrawStyle style{20, static_cast<RasterOp>(state.range(0)), kBlack};
    RasterSurface surface(kWidth, kHeight);
    std::vector<std::pair<float, float>> centres;
    for (int n = 0; n < 64; ++n) centres.emplace_back(220.5f + 23.37f * n, 220.25f + 9.71f * n);
    double pixelsPerRound = 0;
    for (const auto& [x, y] : centres) pixelsPerRound += RingPixels(x, y, 200.0f, 20);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& [x, y] = centres[k++ % centres.size()];
        surface.DrawCircleOutline(x, y, 200.0f, 0x336699, style);
        benchmark::DoNotOptimize(surface.Pixels());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] =
        benchmark::Counter(pixelsPerRound / centres.size() * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(RingThroughput)->ArgName("rop")->Arg(13)->Arg(14);

// The same ring moving a few pixels per draw, as a circle of the saver does,
// so that most of its rows are still in the cache from the draw before.
void RingThroughputMoving(benchmark::State& state)
{
    const DrawStyle style{20, static_cast<RasterOp>(state.range(0)), kBlack};
    RasterSurface surface(kWidth, kHeight);
    const double pixels = RingPixels(960.5f, 540.25f, 200.0f, 20);  // the same at every centre, within one or two
    float x = 400.0f, y = 300.0f, vx = 3.7f, vy = 2.3f;
    for (auto _ : state) {
        surface.DrawCircleOutline(x, y, 200.0f, 0x336699, style);
        benchmark::DoNotOptimize(surface.Pixels());
        benchmark::ClobberMemory();
        x += vx;
        y += vy;
        if (x < 220.0f || x > kWidth - 220.0f) vx = -vx;
        if (y < 220.0f || y > kHeight - 220.0f) vy = -vy;
    }
    state.counters["pixels"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(RingThroughputMoving)->ArgName("rop")->Arg(13)->Arg(14);

// The saver's heaviest ordinary circles (Diameter 50, LineWidth 5): 20 of
// them moving a few pixels a step, each step drawing one at its new place and,
// with erase=1, first erasing it at its old one, as the saver does without
// OverDraw. The pixels counter compares with memset's.
void SmallRingThroughput(benchmark::State& state)
{
    const DrawStyle style{5, static_cast<RasterOp>(state.range(0)), kBlack};
    RasterSurface surface(kWidth, kHeight);
    const bool erase = state.range(1) != 0;
    double pixels = 0;  // the count varies with the centre's fraction: average a few
    for (int n = 0; n < 16; ++n) pixels += RingPixels(960.0f + 0.37f * n, 540.0f + 0.61f * n, 50.0f, 5) / 16.0;
    struct Ring {
        float x, y, vx, vy;
    };
    std::vector<Ring> rings;
    for (int n = 0; n < 20; ++n) rings.push_back({100.0f + 83.3f * n, 80.0f + 41.7f * n, 3.7f - 0.31f * n, 2.3f + 0.17f * n});
    std::size_t k = 0;
    for (auto _ : state) {
        Ring& r = rings[k++ % rings.size()];
        if (erase) surface.DrawCircleOutline(r.x, r.y, 50.0f, kBlack, style);
        r.x += r.vx;
        r.y += r.vy;
        if (r.x < 60.0f || r.x > kWidth - 60.0f) r.vx = -r.vx;
        if (r.y < 60.0f || r.y > kHeight - 60.0f) r.vy = -r.vy;
        surface.DrawCircleOutline(r.x, r.y, 50.0f, 0x336699, style);
        benchmark::DoNotOptimize(surface.Pixels());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(pixels * (erase ? 2.0 : 1.0) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(SmallRingThroughput)
    ->ArgNames({"rop", "erase"})
    ->ArgsProduct({{13, 14}, {0, 1}});

// The yardstick: clearing a buffer of the same size with memset.
void MemsetThroughput(benchmark::State& state)
{
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
    std::uint8_t value = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), value++, buffer.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(buffer.size()) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(MemsetThroughput);

// memset over as many bytes as one Diameter 50, LineWidth 5 ring covers, in
// one block of the frame that moves as the ring does: the stricter yardstick,
// since those bytes mostly stay in the cache.
void MemsetRingBytes(benchmark::State& state)
{
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
    const std::size_t pixels = static_cast<std::size_t>(RingPixels(960.0f, 540.0f, 50.0f, 5));
    std::size_t offset = 0;
    std::uint8_t value = 0;
    for (auto _ : state) {
        std::memset(buffer.data() + offset, value++, pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        offset = (offset + 3 * kWidth + 4) % (buffer.size() - pixels);
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(MemsetRingBytes);

}  // namespace
}  // namespace pellex
