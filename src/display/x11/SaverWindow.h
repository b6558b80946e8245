#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QImage>
#include <QRect>
#include <QWindow>

#include "core/RandomSource.h"
#include "display/x11/X11Presenter.h"
#include "engine/AnimationDriver.h"
#include "render/PresentedSurface.h"
#include "settings/Settings.h"

class QBackingStore;
class QScreen;

namespace pellex {

// One saver window: it covers one monitor, shows one animation stepped by
// its driver, and presents what each step drew. Its pixels are the
// monitor's device pixels, also on a scaled (HiDPI) screen. The clock, the
// other monitors' windows and what input means are the caller's business:
// input is handed to onKeyDown and onMouseMove.
//
// The animation draws into the presenter's shared memory, which is also
// what an expose repaints from: the window has no backing store of Qt's
// unless the display offers no way to present (then it paints through one).
class SaverWindow final : public QWindow {
public:
    // Creates the window, still hidden, over `pixels` (device pixels of the
    // X screen) on `screen`, and starts its animation on `random`. Ticks are
    // cut short, and not shown, once `stop` is raised.
    SaverWindow(QScreen* screen, const QRect& pixels, const Settings& settings, std::unique_ptr<RandomSource> random,
                const std::atomic<bool>& stop);
    ~SaverWindow() override;

    // Shows the window above every other, unmanaged, over its place. False,
    // with the reason in `problem`, when the display cannot show the pixels.
    bool PlaceTopmost(std::string& problem);
    // Follows the monitor to `pixels`: a new size starts the animation
    // afresh on `random` (dropped when only the place changed).
    void Cover(const QRect& pixels, std::unique_ptr<RandomSource> random);
    const QRect& DevicePixels() const { return pixels_; }

    // Takes the keyboard and the pointer for the whole display; true once
    // both are held. Called again until it succeeds: another client (an
    // open menu, a drag) may hold them for a moment.
    bool GrabInput();

    void AddDueSteps(std::int64_t steps) { animation_->driver.AddDueSteps(steps); }
    bool StepDue() const { return animation_->driver.StepDue(); }
    // Runs the next step and presents what it drew, unless it was cut short.
    void RunStep();

    std::function<void()> onKeyDown;
    // The pointer in device pixels of the X screen (not of this window).
    std::function<void(float x, float y)> onMouseMove;

    long long TicksRun() const { return animation_->driver.StepsRun(); }
    long long FramesPresented() const { return framesPresented_; }

    // The device pixels `screen` covers. Qt reports a screen's place in
    // device pixels but its size scaled and rounded, so the size is taken as
    // the largest that rounds to it, within the X screen: a column short
    // would leave the desktop showing.
    static QRect DevicePixelsOf(const QScreen* screen);

protected:
    void exposeEvent(QExposeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // What one size of the window shows, drawn into `memory` when given.
    struct Animation {
        Animation(QSize size, std::uint32_t* memory, std::unique_ptr<RandomSource> random, const Settings& settings,
                  const std::atomic<bool>& stop);
        PresentedSurface surface;
        AnimationDriver driver;
        QImage image;  // the surface's pixels, for the backing store
    };

    void MoveNativeWindow();
    // The presenter and the animation for the window's size in pixels.
    void StartAnimation(std::unique_ptr<RandomSource> random);
    void Present();
    void PaintThroughQt(const std::vector<PixelRect>& rects);

    const Settings settings_;
    const std::atomic<bool>& stop_;
    QRect pixels_;
    std::unique_ptr<X11Presenter> presenter_;  // the way to the screen, where the display allows it
    std::unique_ptr<Animation> animation_;     // after the presenter: it may draw into its memory
    std::vector<PixelRect> changed_;  // what a tick changed; kept to spare an allocation a tick
    std::unique_ptr<QBackingStore> backingStore_;  // only without a presenter
    bool keyboardGrabbed_ = false;
    bool pointerGrabbed_ = false;
    long long framesPresented_ = 0;
};

}  // namespace pellex
