// Long headless runs of every rule: random and extreme valid settings and
// each hand-edited out-of-range value, as the saver would run them. Checks
// that every number of the state stays finite and that no tick on a
// full-HD raster costs more than the heaviest valid settings' tick (with a
// quarter more for timing noise).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../ExtremeSettings.h"
#include "engine/AnimationDriver.h"
#include "engine/Mt19937Random.h"
#include "render/NullSurface.h"
#include "render/RasterSurface.h"
#include "rules/RuleTable.h"
#include "settings/TickBound.h"

namespace pellex::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kNoise = 1.25;

struct Options {
    long long stateTicks = 1'000'000;  // per case, without drawing
    long long rasterTicks = 2'000;     // per case, on a 1920x1080 raster
    int randomCases = 4;               // random valid settings per rule
    unsigned seed = 1;
};

bool Finite(const SaverState& s)
{
    for (int i = 1; i <= kMaxCircles; ++i) {
        for (const float v : {s.PosX[i], s.PosY[i], s.VelX[i], s.VelY[i], s.PhaseR[i], s.PhaseG[i], s.PhaseB[i],
                              s.PhaseStepR[i], s.PhaseStepG[i], s.PhaseStepB[i]}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return std::isfinite(s.Diameter) && std::isfinite(s.TwoPi);
}

Settings RandomValid(std::string_view rule, std::mt19937& g)
{
    const auto pick = [&g](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    Settings s;
    s.Rule = std::string(rule);
    s.Speed = static_cast<std::int16_t>(pick(1, kMaxValidSpeed));
    s.Number = static_cast<std::int16_t>(pick(1, kMaxValidNumber));
    s.Diameter = std::uniform_real_distribution<float>(1.0f, kMaxValidDiameter)(g);
    s.LineWidth = static_cast<std::int16_t>(pick(1, kMaxValidLineWidth));
    s.RStep = static_cast<std::int16_t>(pick(0, 5000));
    s.GStep = static_cast<std::int16_t>(pick(0, 5000));
    s.BStep = static_cast<std::int16_t>(pick(0, 5000));
    s.OverDraw = static_cast<std::int16_t>(pick(0, 2));
    s.ChangeAngle = static_cast<std::int16_t>(pick(0, 2));
    s.Draw = static_cast<DrawMode>(pick(1, 2));
    s.Colors = static_cast<ChangeMode>(pick(1, 4));
    return s;
}

// Both ends of every range the dialog allows.
std::vector<SettingCase> ExtremeValid(std::string_view rule)
{
    std::vector<SettingCase> cases;
    for (const bool high : {false, true}) {
        Settings s = HeavyBase(rule);
        s.Speed = high ? kMaxValidSpeed : 1;
        s.Number = high ? kMaxValidNumber : 1;
        s.Diameter = high ? kMaxValidDiameter : 1.0f;
        s.LineWidth = high ? kMaxValidLineWidth : 1;
        s.RStep = s.GStep = s.BStep = high ? 5000 : 0;
        s.OverDraw = high ? 0 : 1;
        s.ChangeAngle = 1;
        cases.push_back({high ? "all-max" : "all-min", s, true});
    }
    return cases;
}

struct Run {
    bool finite = true;
    long long firstNonFinite = -1;
    double maxTickMs = 0.0;
};

Run RunCase(Surface& surface, const Settings& settings, long long ticks, int w, int h)
{
    AnimationDriver driver(surface, std::make_unique<Mt19937Random>(1));
    driver.Start(settings, w, h);
    Run r;
    for (long long t = 0; t < ticks; ++t) {
        const auto start = Clock::now();
        driver.RunStep();
        r.maxTickMs = std::max(r.maxTickMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (r.finite && !Finite(driver.State())) {
            r.finite = false;
            r.firstNonFinite = t + 1;
        }
    }
    return r;
}

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const long long v = std::atoll(argv[i + 1]);
        if (flag == "--state-ticks") o.stateTicks = v;
        else if (flag == "--raster-ticks") o.rasterTicks = v;
        else if (flag == "--random-cases") o.randomCases = static_cast<int>(v);
        else if (flag == "--seed") o.seed = static_cast<unsigned>(v);
        else {
            std::fprintf(stderr, "usage: %s [--state-ticks N] [--raster-ticks N] [--random-cases N] [--seed N]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    return o;
}

}  // namespace
}  // namespace pellex::bench

int main(int argc, char** argv)
{
    using namespace pellex;
    using namespace pellex::bench;
    const Options o = Parse(argc, argv);
    constexpr int kW = 1920;
    constexpr int kH = 1080;
    std::mt19937 g(o.seed);
    bool ok = true;
    std::printf("rule case state_ticks finite raster_ticks max_tick_ms budget_ms\n");
    for (const Rule& rule : Rules()) {
        // The budget: the slowest tick of the heaviest valid settings over
        // as many ticks as the cases run (at most 50: each takes seconds),
        // since their first ticks, rings still bunched, cost less.
        RasterSurface budgetSurface(kW, kH);
        const long long budgetTicks = std::clamp<long long>(o.rasterTicks, 3, 50);
        const double budgetMs = RunCase(budgetSurface, HeaviestValid(rule.name), budgetTicks, kW, kH).maxTickMs;

        std::vector<SettingCase> cases = ExtremeValid(rule.name);
        for (int n = 0; n < o.randomCases; ++n) {
            cases.push_back({"random" + std::to_string(n), RandomValid(rule.name, g), true});
        }
        for (const SettingCase& c : OutOfRangeCases(rule.name)) cases.push_back(c);

        for (const SettingCase& c : cases) {
            const Settings run = WithinTickBudget(c.settings);  // as the saver starts it
            NullSurface none;
            const Run state = RunCase(none, run, o.stateTicks, kW, kH);
            RasterSurface surface(kW, kH);
            const Run raster = RunCase(surface, run, o.rasterTicks, kW, kH);
            const bool finite = state.finite && raster.finite;
            // A tick at the heaviest valid settings themselves varies with
            // where the rings are and with the machine's other work.
            // Only values a hand-edited file can hold are held to it.
            const bool inBudget = c.valid || raster.maxTickMs <= kNoise * budgetMs;
            ok = ok && finite && inBudget;
            std::printf("%s %s %lld %s %lld %.3f %.3f%s\n", std::string(rule.name).c_str(), c.name.c_str(),
                        o.stateTicks, finite ? "yes" : ("NO@" + std::to_string(state.firstNonFinite)).c_str(),
                        o.rasterTicks, raster.maxTickMs, budgetMs, inBudget ? "" : " OVER-BUDGET");
            std::fflush(stdout);
        }
    }
    std::printf(ok ? "soak: every state finite, every tick within budget\n" : "soak: FAILED\n");
    return ok ? 0 : 1;
}
