#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QImage>
#include <QRasterWindow>
#include <QRect>

#include "core/RandomSource.h"
#include "display/x11/X11Presenter.h"
#include "engine/AnimationDriver.h"
#include "render/PresentedSurface.h"
#include "settings/Settings.h"

class QScreen;

namespace pellex {

// One saver window: it covers one monitor, shows one animation stepped by
// its driver, and presents what each step drew. Its pixels are the
// monitor's device pixels, also on a scaled (HiDPI) screen. The clock, the
// other monitors' windows and what input means are the caller's business:
// input is handed to onKeyDown and onMouseMove.
class SaverWindow final : public QRasterWindow {
public:
    // Creates the window, still hidden, over `pixels` (device pixels of the
    // X screen) on `screen`, and starts its animation on `random`. Ticks are
    // cut short, and not shown, once `stop` is raised.
    SaverWindow(QScreen* screen, const QRect& pixels, const Settings& settings, std::unique_ptr<RandomSource> random,
                const std::atomic<bool>& stop);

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
    void paintEvent(QPaintEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // What one size of the window shows.
    struct Animation {
        Animation(QSize size, std::unique_ptr<RandomSource> random, const Settings& settings,
                  const std::atomic<bool>& stop);
        PresentedSurface surface;
        AnimationDriver driver;
        QImage image;  // shares the surface's pixels, for repaints through Qt
    };

    void MoveNativeWindow();
    void Present();

    const Settings settings_;
    const std::atomic<bool>& stop_;
    QRect pixels_;
    std::unique_ptr<Animation> animation_;
    std::vector<PixelRect> changed_;  // what a tick changed; kept to spare an allocation a tick
    std::unique_ptr<X11Presenter> presenter_;  // the fast way to the screen, where the display allows it
    bool keyboardGrabbed_ = false;
    bool pointerGrabbed_ = false;
    long long framesPresented_ = 0;
};

}  // namespace pellex
