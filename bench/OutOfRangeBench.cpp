#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ExtremeSettings.h"
#include "engine/AnimationDriver.h"
#include "engine/Mt19937Random.h"
#include "render/RasterSurface.h"
#include "rules/RuleTable.h"

namespace pellex::bench {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void Tick(benchmark::State& state, const Settings& settings)
{
    RasterSurface surface(kWidth, kHeight);
    AnimationDriver driver(surface, std::make_unique<Mt19937Random>(1));
    driver.Start(settings, kWidth, kHeight);
    for (auto _ : state) {
        driver.RunStep();
        benchmark::DoNotOptimize(surface.Pixels());
        benchmark::ClobberMemory();
    }
}

// One tick at 1920x1080 under every rule: the heavy base, the heaviest
// settings the dialog allows (the budget), and each hand-edited value.
const bool kRegistered = [] {
    for (const Rule& rule : Rules()) {
        const std::string prefix = "OutOfRange/" + std::string(rule.name) + "/";
        const auto add = [&](const std::string& name, const Settings& s) {
            benchmark::RegisterBenchmark((prefix + name).c_str(), [s](benchmark::State& st) { Tick(st, s); })
                ->Unit(benchmark::kMillisecond);
        };
        add("heavy_base", HeavyBase(rule.name));
        add("heaviest_valid", HeaviestValid(rule.name));
        for (const SettingCase& c : OutOfRangeCases(rule.name)) add(c.name, c.settings);
        // Sizes beyond the dialog's on top of the heaviest valid settings:
        // they can only cost more than the budget there.
        Settings wide = HeaviestValid(rule.name);
        wide.LineWidth = 32767;
        add("heaviest_valid+LineWidth=32767", wide);
        for (const float diameter : {1000.0f, 32767.0f}) {
            Settings large = HeaviestValid(rule.name);
            large.Diameter = diameter;
            add("heaviest_valid+Diameter=" + std::to_string(static_cast<int>(diameter)), large);
        }
    }
    return true;
}();

}  // namespace
}  // namespace pellex::bench
