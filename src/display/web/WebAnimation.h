#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationDriver.h"
#include "render/PixelRect.h"
#include "render/PresentedSurface.h"
#include "settings/MemoryStore.h"

namespace pellex::web {

// The animation of a web page: a store the page fills, one animation on
// the page's clock, and the frame as a canvas takes it (bytes R, G, B, A),
// kept up to date only where the steps changed it.
class WebAnimation {
public:
    MemoryStore& Store() { return store_; }

    // A fresh animation of `width` x `height` pixels from the store, read as
    // the saver reads its own; `withinBudget` lowers a too costly Speed or
    // LineWidth as the saver does (the simulator runs them unchanged).
    // Empty, or the saver's message for a setting that does not convert
    // (the animation before it then goes on).
    std::string Start(int width, int height, std::uint32_t seed, std::int64_t periodicEvery, bool withinBudget);
    bool Started() const { return animation_ != nullptr; }

    // Makes the steps due by `ms` of the page's clock due (with the
    // backlog rule); the first call after Start sets the clock's origin.
    void AddDueSteps(double ms);
    // Runs the next due step, if any: a page runs them one by one, so that
    // it can leave the rest to its next frame rather than hold the browser.
    bool RunDueStep();
    // Runs `count` steps, due or not.
    void RunSteps(int count);

    // Brings the canvas bytes up to date with what changed since the last
    // call and lists those rectangles (the whole frame after a start).
    const std::vector<PixelRect>& TakeChanges();
    // What the last TakeChanges listed.
    const std::vector<PixelRect>& Changes() const { return changed_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t* CanvasBytes() { return canvas_.data(); }
    const SaverState& State() const { return animation_->State(); }
    const RasterSurface& Raster() const { return surface_->Raster(); }
    // The store as the last start-up left it (with the first-run defaults it wrote).
    const MemoryStore& StartedStore() const { return startedStore_; }
    std::int64_t StepsRun() const { return animation_ ? animation_->StepsRun() : 0; }

private:
    void CopyToCanvas(const PixelRect& r);

    MemoryStore store_;
    MemoryStore startedStore_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<PresentedSurface> surface_;
    std::unique_ptr<AnimationDriver> animation_;
    std::vector<std::uint8_t> canvas_;
    std::vector<PixelRect> banded_;
    std::vector<PixelRect> changed_;
    std::vector<std::size_t> scratch_;
    bool wholeFrame_ = false;
    bool clockSet_ = false;
    double originMs_ = 0.0;
    std::int64_t stepsCounted_ = 0;
};

}  // namespace pellex::web
