/*
 * Joins one animation to one display output: steps draw on a surface that records its changed
 * rectangles, and Present hands those to the display. Restart must come before any step or
 * Present, since it creates both surface and driver.
 */
#include "host/AnimatedOutput.h"

#include "engine/Mt19937Random.h"

namespace pellex {

AnimatedOutput::AnimatedOutput(Display& display, OutputKey key, const Settings& settings,
                               const std::atomic<bool>& stop)
    : display_(display), key_(key), settings_(settings), stop_(stop)
{
}

void AnimatedOutput::Restart(int width, int height, std::uint32_t seed)
{
    // The old frame goes before the display is asked for the new one's memory.
    driver_.reset();
    surface_.reset();
    width_ = width;
    height_ = height;
    surface_ = std::make_unique<PresentedSurface>(width, height, display_.FrameMemory(key_, width, height));
    driver_ = std::make_unique<AnimationDriver>(*surface_, std::make_unique<Mt19937Random>(seed));
    driver_->CutTicksShortOn(stop_);
    driver_->Start(settings_, width, height);
    Present();
}

void AnimatedOutput::RunStep()
{
    driver_->RunStep();
    ++counts_.ticks;
}

void AnimatedOutput::Present()
{
    surface_->Changes().TakeInto(changed_);
    // With nothing changed the display is not called and no frame counted, so frames can fall
    // behind ticks.
    if (changed_.empty()) return;
    display_.Present(key_, surface_->Raster(), changed_);
    ++counts_.frames;
}

}  // namespace pellex
