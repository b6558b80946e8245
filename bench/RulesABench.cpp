// Frame ticks per second of the Bound, Gravitation, Chase and Explosion rules
// at their heaviest settings (Speed 200, Number 20), drawing into a 1024x768
// raster as the saver does, and without drawing, to tell the rule's own cost
// from the outlines'.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "render/RasterSurface.h"
#include "engine/FrameDriver.h"
#include "engine/Startup.h"
#include "settings/SettingsStore.h"

namespace pellex {
namespace {

// The branch is picked at compile time because the two surfaces are built differently:
// RasterSurface takes its size, while the other type is default-constructed. With a plain if, both
// branches would have to compile for either type.
template <typename Window>
Window MakeWindow()
{
    if constexpr (std::is_same_v<Window, RasterSurface>) {
        return RasterSurface(1024, 768);
    } else {
        return Window{};
    }
}

// Settings go through an in-memory store and LoadSettings, so values are given as the strings a
// store holds. Setup stays outside the timed loop, which measures FrameTick alone on state that
// carries over from tick to tick.
template <typename Window>
void RuleTicks(benchmark::State& state, const char* rule)
{
    MemoryStore backend;
    SettingsStore store(backend);
    store.WriteSetting("Init", "Initialized");
    store.WriteSetting("LineWidth", "3");
    store.WriteSetting("Diameter", "10");
    store.WriteSetting("Speed", "200");
    store.WriteSetting("Number", "20");
    store.WriteSetting("Rule", rule);
    // Without OverDraw a ring is erased at its old place before it is drawn at the new one, so a
    // step draws twice.
    store.WriteSetting("OverDraw", "0");
    store.WriteSetting("ChangeMode", "1");
    store.WriteSetting("DrawMode", "1");

    SaverState s;
    Window window = MakeWindow<Window>();
    // A fixed seed gives the raster and undrawn runs the same random sequence, keeping their times
    // comparable.
    Mt19937Random random(12345);
    SaverContext c{s, window, random};
    // The size must match the raster built in MakeWindow.
    RunStartup(c, LoadSettings(store), 1024, 768);
    for (auto _ : state) {
        FrameTick(c);
        benchmark::DoNotOptimize(s.PosX.data());
    }
    // One iteration is one tick, not one step: at 500 us per tick this reports 2000 items/s,
    // though Speed 200 makes that 400,000 steps.
    state.SetItemsProcessed(state.iterations());  // items/s = ticks/s
}

void RasterTicks(benchmark::State& state, const char* rule) { RuleTicks<RasterSurface>(state, rule); }
void UndrawnTicks(benchmark::State& state, const char* rule) { RuleTicks<NullSurface>(state, rule); }

BENCHMARK_CAPTURE(RasterTicks, Bound, "Bound")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RasterTicks, Gravitation, "Gravitation")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RasterTicks, Chase, "Chase")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RasterTicks, Explosion, "Explosion")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndrawnTicks, Bound, "Bound")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndrawnTicks, Gravitation, "Gravitation")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndrawnTicks, Chase, "Chase")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndrawnTicks, Explosion, "Explosion")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellex
