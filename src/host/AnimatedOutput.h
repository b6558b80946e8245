#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/Display.h"
#include "engine/AnimationDriver.h"
#include "host/RunStatistics.h"
#include "render/PresentedSurface.h"
#include "settings/Settings.h"

namespace pellex {

// One output and the animation shown on it: the surface it draws on (in the
// display's frame memory where the display offers it), its driver, and what
// it has done. Ticks are cut short once `stop` is raised.
class AnimatedOutput {
public:
    AnimatedOutput(Display& display, OutputKey key, const Settings& settings, const std::atomic<bool>& stop);
    AnimatedOutput(const AnimatedOutput&) = delete;
    AnimatedOutput& operator=(const AnimatedOutput&) = delete;

    // A fresh animation at `width` x `height` device pixels from `seed`,
    // shown whole at once. The counts go on.
    void Restart(int width, int height, std::uint32_t seed);

    void AddDueSteps(std::int64_t steps) { driver_->AddDueSteps(steps); }
    bool StepDue() const { return driver_->StepDue(); }
    // The next step; its pixels are presented by Present.
    void RunStep();
    // The display lost these pixels: present them again with the next frame.
    void Expose(const PixelRect& rect) { surface_->Changes().Mark(rect); }
    // Hands what changed since the last frame to the display, if anything did.
    void Present();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const AnimationCounts& Counts() const { return counts_; }

private:
    Display& display_;
    OutputKey key_;
    const Settings& settings_;
    const std::atomic<bool>& stop_;
    std::unique_ptr<PresentedSurface> surface_;
    std::unique_ptr<AnimationDriver> driver_;  // after the surface it draws on
    std::vector<PixelRect> changed_;
    int width_ = 0;
    int height_ = 0;
    AnimationCounts counts_;
};

}  // namespace pellex
