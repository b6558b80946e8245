#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>

#include "settings/MemoryStore.h"
#include "engine/Mt19937Random.h"
#include "render/RasterSurface.h"
#include "engine/FrameDriver.h"
#include "engine/PeriodicChange.h"
#include "engine/Startup.h"
#include "support/Fnv1a.h"

namespace pellex::test {
namespace {

std::uint64_t StateHash(const SaverState& s)
{
    Fnv1a h;
    for (int i = 1; i <= kMaxCircles; ++i) {
        for (float v : {s.PosX[i], s.PosY[i], s.VelX[i], s.VelY[i], s.PhaseR[i], s.PhaseG[i], s.PhaseB[i],
                        s.PhaseStepR[i], s.PhaseStepG[i], s.PhaseStepB[i]}) {
            h.Add(v);
        }
        h.Add(s.CircleColor[i]);
    }
    for (std::int16_t v : {s.ScreenW, s.ScreenH, s.Speed, s.Number, s.StepCount, s.FishSight}) h.Add(v);
    h.Add(s.Diameter);
    return h.Value();
}

std::uint64_t PixelHash(const RasterSurface& surface)
{
    Fnv1a h;
    for (int n = 0; n < surface.Width() * surface.Height(); ++n) h.Add(surface.Pixels()[n]);
    return h.Value();
}

// A fixed scene through the whole engine: start-up from the store, 1000
// frame ticks under "Standard" with erasing, and the 8-second change after
// every 500th tick (Auto colours, new velocities). The golden hashes guard
// every number of start-up, circle step, wall test, colour cycling and
// periodic change, and the pixels the raster surface draws: any change to
// a formula, a rounding, the order of the random draws or the ring geometry
// shows here. The state was checked once against a separate model of the
// same arithmetic. Recompute them only for a change that is meant to alter
// the animation.
TEST(Determinism, FixedSceneGivesTheGoldenStateAndPixels)
{
    MemoryStore backend;
    for (const auto& [k, v] : {std::pair{"Init", "Initialized"}, {"LineWidth", "3"}, {"Diameter", "10"},
                               {"Speed", "20"}, {"Number", "5"}, {"RStep", "11"}, {"GStep", "13"}, {"BStep", "17"},
                               {"OverDraw", "0"}, {"Rule", "Standard"}, {"DrawMode", "1"}, {"ChangeMode", "1"}}) {
        backend.Set(k, v);
    }
    SettingsStore store(backend);
    SaverState s;
    RasterSurface surface(800, 600);
    Mt19937Random random(7);
    SaverContext c{s, surface, random};
    RunStartup(c, LoadSettings(store), 800, 600);
    surface.Clear(s.Style.BackColor);
    for (int tick = 1; tick <= 1000; ++tick) {
        FrameTick(c);
        if (tick % 500 == 0) PeriodicChange(c);
    }
    EXPECT_EQ(StateHash(s), 0x3d428a038dd8c1f2ull) << std::hex << StateHash(s);
    EXPECT_EQ(PixelHash(surface), 0xe5aaa8750a156c55ull) << std::hex << PixelHash(surface);
}

}  // namespace
}  // namespace pellex::test
