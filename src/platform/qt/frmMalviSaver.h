#pragma once
#include <functional>
#include <memory>

#include <QImage>
#include <QRasterWindow>
#include <QTimer>

#include "platform/Mt19937Random.h"
#include "platform/qt/PresentedSurface.h"
#include "platform/qt/TickScheduler.h"
#include "platform/qt/X11Presenter.h"
#include "saver/SaverContext.h"
#include "saver/SaverState.h"
#include "settings/SettingsStore.h"

class QScreen;

namespace pellex {

// The full-screen saver window. It owns the saver state and the drawing, runs
// the frame ticks and the periodic change, and presents what each tick drew.
// Its pixels are the screen's device pixels, also on a scaled (HiDPI) screen.
// Input is handed to onKeyDown and onMouseMove; what ends the saver is the
// caller's business.
class frmMalviSaver final : public QRasterWindow {
public:
    // Creates the window, still hidden, for `screen` and runs the saver's
    // start-up to its end: the random generator seeded from the clock, the
    // settings read (the first-run defaults written when needed), the surface
    // in the background colour, the two timers started. Throws what the
    // start-up throws, before anything is shown.
    frmMalviSaver(QScreen* screen, SettingsStore& settings);

    // Covers the whole screen above every other window, shows the window,
    // activates it and takes the keyboard (retrying until the grab succeeds).
    void PlaceTopmost();
    // No timer event runs after this.
    void Stop();

    // Pointer positions are device pixels of the window.
    std::function<void()> onKeyDown;
    std::function<void(float x, float y)> onMouseMove;

    long long TicksRun() const { return ticksRun_; }
    long long FramesPresented() const { return framesPresented_; }
    double SecondsRunning() const { return scheduler_.SecondsSinceStart(); }

    // The screen's size in device pixels.
    static QSize DevicePixelSize(const QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Tick();
    void Periodic();
    void Present();
    void TryGrabKeyboard();

    qreal dpr_;
    QSize pixels_;
    SaverState state_;
    PresentedSurface surface_;
    Mt19937Random random_;
    SaverContext context_;
    TickScheduler scheduler_;
    QImage image_;  // shares the surface's pixels
    std::vector<QRect> changed_;  // what a tick changed; kept to spare an allocation a tick
    std::unique_ptr<X11Presenter> presenter_;  // the fast way to the screen, where the display allows it
    QTimer grabRetry_;
    bool keyboardGrabbed_ = false;
    long long ticksRun_ = 0;
    long long framesPresented_ = 0;
};

}  // namespace pellex
