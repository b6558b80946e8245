// The golden scenes once more, stepped the way the saver's host steps them:
// timer expiries in bursts, one step taken a pass, the periodic change from
// the schedule. The same state and pixels as ticking them straight.
#include "engine/GoldenTableTest.cpp"

#include "engine/AnimationDriver.h"

namespace pellex::test {
namespace {

SceneResult RunSceneThroughSchedule(const Scene& scene)
{
    MemoryStore backend;
    backend.Set("Init", "Initialized");
    for (const auto& [key, text] : scene.settings) backend.Set(key, text);
    SettingsStore store(backend);
    RasterSurface surface(scene.width, scene.height);
    AnimationDriver driver(surface, std::make_unique<Mt19937Random>(scene.seed), scene.periodicEvery);
    driver.Start(LoadSettings(store), scene.width, scene.height);
    // Bursts as a loaded machine delivers them, none long enough to be skipped.
    const std::int64_t bursts[] = {1, 3, 1, AnimationDriver::kMaxBacklogSteps, 2, 17};
    for (int pass = 0; driver.StepsRun() < scene.ticks; ++pass) {
        if (!driver.StepDue()) driver.AddDueSteps(bursts[pass % std::size(bursts)]);
        driver.RunStep();
    }

    return {HashOfState(driver.State()), HashOfPixels(surface)};
}

TEST(GoldenTableThroughSchedule, EveryRuleGivesItsGoldenStateAndPixels)
{
    for (const Scene& scene : Scenes()) {
        const SceneResult r = RunSceneThroughSchedule(scene);
        EXPECT_EQ(r.state, scene.stateHash) << scene.name << " state 0x" << std::hex << r.state;
        EXPECT_EQ(r.pixels, scene.pixelHash) << scene.name << " pixels 0x" << std::hex << r.pixels;
    }
}

}  // namespace
}  // namespace pellex::test
