/*
 * Times whole frame ticks for four rules, each with and without rasterising. The registered
 * functions only turn their argument into a flag and pass it on with a rule name. RunRule then
 * fills a store, loads it, starts the animation once and ticks it repeatedly, so later iterations
 * continue from the positions earlier ones left.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "render/RasterSurface.h"
#include "engine/FrameDriver.h"
#include "engine/Startup.h"
#include "settings/SettingsStore.h"

// Frame ticks per second of the collision and schooling rules at their
// heaviest valid load (Speed 200, Number 20), on a 1024 x 768 raster or, to
// see the rule's own share, on a surface that draws nothing.

namespace {

using namespace pellex;

void RunRule(benchmark::State& state, const std::string& rule, bool raster)
{
    MemoryStore backend;
    SettingsStore store(backend);
    // Defaults go in first so that the values written below replace them; keys not named there
    // keep their defaults.
    store.WriteDefaultSettings();
    store.WriteSetting("Rule", rule);
    store.WriteSetting("Speed", "200");
    store.WriteSetting("Number", "20");
    store.WriteSetting("Diameter", "10");
    store.WriteSetting("LineWidth", "3");

    // The surface is chosen at run time, so both variants are drawn through the Surface interface.
    // It is declared before the context that uses it and therefore outlives it.
    std::unique_ptr<Surface> window;
    if (raster) {
        window = std::make_unique<RasterSurface>(1024, 768);
    } else {
        window = std::make_unique<NullSurface>();
    }
    SaverState s;
    Mt19937Random random(12345);
    SaverContext c{s, *window, random};
    RunStartup(c, LoadSettings(store), 1024, 768);

    for (auto _ : state) {
        FrameTick(c);
        benchmark::DoNotOptimize(s.PosX.data());
        benchmark::ClobberMemory();
    }
    // kIsRate divides the count by the elapsed time: 1000 iterations in 0.5 s show as 2000
    // ticks/s.
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// range(0) is the value given to Arg at registration, so each rule runs once per surface.
void BM_Billiards(benchmark::State& state) { RunRule(state, "Billiards", state.range(0) != 0); }
void BM_Bound2(benchmark::State& state) { RunRule(state, "Bound2", state.range(0) != 0); }
void BM_Fish(benchmark::State& state) { RunRule(state, "Fish", state.range(0) != 0); }
void BM_Fish2(benchmark::State& state) { RunRule(state, "Fish2", state.range(0) != 0); }

// Argument 1: RasterSurface; 0: NullSurface.
BENCHMARK(BM_Billiards)->ArgName("raster")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bound2)->ArgName("raster")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fish)->ArgName("raster")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fish2)->ArgName("raster")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
