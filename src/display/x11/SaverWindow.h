#pragma once
#include <functional>
#include <memory>

#include <QImage>
#include <QTimer>
#include <QWindow>

#include "display/StepTimer.h"
#include "display/x11/X11Presenter.h"
#include "engine/AnimationDriver.h"
#include "render/PresentedSurface.h"
#include "settings/Settings.h"

class QBackingStore;
class QScreen;

namespace pellex {

// The full-screen saver window: it shows one animation, stepped by its
// driver on the step timer, and presents what each step drew. Its pixels are
// the screen's device pixels, also on a scaled (HiDPI) screen. Input is
// handed to onKeyDown and onMouseMove; what ends the saver is the caller's
// business.
//
// The animation draws into the presenter's shared memory, which is also
// what an expose repaints from: the window has no backing store of Qt's
// unless the display offers no way to present (then it paints through one).
class SaverWindow final : public QWindow {
public:
    // Creates the window, still hidden, for `screen` and starts its
    // animation: the random generator seeded from the clock, the surface in
    // the background colour, the step timer running.
    SaverWindow(QScreen* screen, const Settings& settings);

    // Covers the whole screen above every other window, shows the window,
    // activates it and takes the keyboard (retrying until the grab succeeds).
    void PlaceTopmost();
    // No timer event runs after this.
    void Stop();

    // Pointer positions are device pixels of the window.
    std::function<void()> onKeyDown;
    std::function<void(float x, float y)> onMouseMove;

    long long TicksRun() const { return driver_.StepsRun(); }
    long long FramesPresented() const { return framesPresented_; }
    double SecondsRunning() const { return timer_.SecondsSinceStart(); }

    // The screen's size in device pixels.
    static QSize DevicePixelSize(const QScreen* screen);

    ~SaverWindow() override;

protected:
    void exposeEvent(QExposeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void StepsExpired(std::int64_t steps);
    // One due step, then the next one from a later pass of the event loop,
    // so that input is looked at between late steps.
    void RunDueStep();
    void Present();
    void PaintThroughQt(const std::vector<PixelRect>& rects);
    void TryGrabKeyboard();

    qreal dpr_;
    QSize pixels_;
    std::unique_ptr<X11Presenter> presenter_;  // the way to the screen, where the display allows it
    PresentedSurface surface_;
    AnimationDriver driver_;
    StepTimer timer_;
    QTimer catchUp_;
    std::vector<PixelRect> changed_;  // what a tick changed; kept to spare an allocation a tick
    std::unique_ptr<QBackingStore> backingStore_;  // only without a presenter
    QImage image_;                                 // the surface's pixels, for the backing store
    QTimer grabRetry_;
    bool keyboardGrabbed_ = false;
    bool stopped_ = false;
    long long framesPresented_ = 0;
};

}  // namespace pellex
