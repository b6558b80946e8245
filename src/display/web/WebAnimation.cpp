/*
 * Drives one animation from a page's clock and keeps a byte copy of its frame for a canvas. Start
 * builds the surface and driver from the settings; AddDueSteps turns clock times into due steps,
 * which RunDueStep works off one at a time; TakeChanges then copies the changed rectangles. Before
 * a successful Start the stepping calls do nothing.
 */
#include "display/web/WebAnimation.h"

#include <cmath>

#include "engine/Mt19937Random.h"
#include "settings/Conversions.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/TickBound.h"

namespace pellex::web {

namespace {

constexpr double kStepMs = std::chrono::duration<double, std::milli>(AnimationDriver::kStep).count();

}  // namespace

std::string WebAnimation::Start(int width, int height, std::uint32_t seed, std::int64_t periodicEvery,
                                bool withinBudget)
{
    if (width < 1 || height < 1) return "the animation needs at least one pixel";
    Settings settings;
    // Read from a copy: the first-run defaults a start-up may write must not
    // change the store the page filled.
    MemoryStore copy = store_;
    try {
        SettingsStore store(copy);
        settings = LoadSettings(store);
    } catch (const SettingConversionError& e) {
        return e.what();
    }
    if (withinBudget) settings = WithinTickBudget(settings);

    // The old driver was given the old surface by reference, so it has to go before that surface
    // is replaced.
    animation_.reset();
    surface_ = std::make_unique<PresentedSurface>(width, height);
    animation_ = std::make_unique<AnimationDriver>(*surface_, std::make_unique<Mt19937Random>(seed), periodicEvery);
    startedStore_ = std::move(copy);
    width_ = width;
    height_ = height;
    canvas_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    animation_->Start(settings, width, height);
    // What the start drew is dropped from the list, as wholeFrame_ makes the next TakeChanges list
    // the whole frame anyway.
    surface_->Changes().Take();
    wholeFrame_ = true;
    clockSet_ = false;
    stepsCounted_ = 0;
    return {};
}

void WebAnimation::AddDueSteps(double ms)
{
    if (!animation_) return;
    if (!clockSet_) {
        clockSet_ = true;
        originMs_ = ms;
    }
    // Counted from the origin, not from the last call, so fractions of a step are not lost. If a
    // step were 50 ms and the origin 1000, then 1120 gives 2 due and 1160 gives 3, so one more is
    // added. A clock that goes back adds none.
    const auto due = static_cast<std::int64_t>(std::floor((ms - originMs_) / kStepMs));
    if (due > stepsCounted_) {
        animation_->AddDueSteps(due - stepsCounted_);
        stepsCounted_ = due;
    }
}

bool WebAnimation::RunDueStep()
{
    if (!animation_ || !animation_->StepDue()) return false;
    animation_->RunStep();
    return true;
}

void WebAnimation::RunSteps(int count)
{
    if (!animation_) return;
    for (int i = 0; i < count; ++i) animation_->RunStep();
}

const std::vector<PixelRect>& WebAnimation::TakeChanges()
{
    changed_.clear();
    if (!animation_) return changed_;
    if (wholeFrame_) {
        surface_->Changes().Take();
        changed_.push_back(PixelRect::FromSize(0, 0, width_, height_));
        wholeFrame_ = false;
    } else {
        surface_->Changes().TakeInto(banded_);
        MergeStacked(banded_, changed_, scratch_);
    }
    for (const PixelRect& r : changed_) CopyToCanvas(r);
    return changed_;
}

void WebAnimation::CopyToCanvas(const PixelRect& r)
{
    const std::uint32_t* pixels = surface_->Raster().Pixels();
    // Right and bottom are exclusive. At width 640 the pixel (10, 2) starts at byte (1280 + 10) *
    // 4 = 5160.
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width_;
        std::uint8_t* out = canvas_.data() + (row + r.left) * 4;
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = pixels[row + x];  // 0xFFRRGGBB
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = 0xFF;
        }
    }
}

}  // namespace pellex::web
