/*
 * Draws the saver into an off-screen surface on scheduler steps and sends the rectangles that
 * changed to the screen. They go straight through the X11 presenter or, when there is none or the
 * window is not exposed, through update() and a later paintEvent that copies the same pixels out
 * of image_. The surface counts in device pixels, Qt's events and regions in logical ones, so dpr_
 * converts wherever the two meet.
 */
#include "platform/qt/frmMalviSaver.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "platform/qt/X11ScreenSaver.h"
#include "saver/FrameDriver.h"
#include "saver/PeriodicChange.h"
#include "saver/Startup.h"

namespace pellex {

namespace {

constexpr int kTimer1Ms = 1;
constexpr int kTimer2Ms = 8000;
// How often a refused keyboard grab is tried again: another client (an open
// menu, a drag) may hold the keyboard for a moment.
constexpr int kGrabRetryMs = 50;

}  // namespace

QSize frmMalviSaver::DevicePixelSize(const QScreen* screen)
{
    // A geometry of 1280 x 720 logical pixels at a ratio of 1.5 gives 1920 x 1080.
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

// The initialisers run in the header's declaration order and lean on it: surface_ takes its size
// from pixels_, and image_ wraps the raster's memory without copying, so that memory must stay in
// place as long as image_ is used.
frmMalviSaver::frmMalviSaver(QScreen* screen, SettingsStore& settings)
    : dpr_(screen->devicePixelRatio()),
      pixels_(DevicePixelSize(screen)),
      surface_(pixels_.width(), pixels_.height()),
      random_(Mt19937Random::ClockSeed()),
      context_{state_, surface_, random_},
      image_(reinterpret_cast<const uchar*>(surface_.Raster().Pixels()), surface_.Raster().Width(),
             surface_.Raster().Height(), qsizetype{surface_.Raster().Width()} * 4, QImage::Format_RGB32)
{
    setScreen(screen);
    // Unmanaged, so that no window manager can put a panel above it or give
    // it a frame or a task-bar entry.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    image_.setDevicePixelRatio(dpr_);

    RunStartup(context_, settings, pixels_.width(), pixels_.height());
    surface_.Clear();  // the background colour the start-up chose
    // 8000 ms is exactly 512 scheduler steps, so at every 512th step both handlers are due; the
    // tick, added first, draws before the periodic change.
    scheduler_.AddTimer(kTimer1Ms, [this] { Tick(); });
    scheduler_.AddTimer(kTimer2Ms, [this] { Periodic(); });
    scheduler_.Start();

    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &frmMalviSaver::TryGrabKeyboard);
}

void frmMalviSaver::PlaceTopmost()
{
    setGeometry(screen()->geometry());
    create();
    presenter_ = X11Presenter::Create(*this);
    ResetX11ScreenSaver();
    show();
    raise();
    requestActivate();
    // Started before the first attempt, because a successful grab stops this timer; the other way
    // round it would go on firing after the success.
    grabRetry_.start();
    TryGrabKeyboard();
}

void frmMalviSaver::Stop()
{
    scheduler_.Stop();
    grabRetry_.stop();
}

void frmMalviSaver::Tick()
{
    FrameTick(context_);
    ++ticksRun_;
    Present();
}

void frmMalviSaver::Periodic()
{
    PeriodicChange(context_);
    Present();
}

void frmMalviSaver::Present()
{
    surface_.Changes().TakeInto(changed_);
    const std::vector<QRect>& changed = changed_;
    if (changed.empty()) return;
    if (presenter_ && isExposed()) {
        presenter_->Put(surface_.Raster(), changed);
        ++framesPresented_;
        return;
    }
    // Through Qt's backing store; also what repaints the window when exposed.
    QRegion region;
    if (dpr_ == 1.0) {
        // setRects takes the list as it stands, so it must already be in QRegion's order: sorted
        // by top, then left, without overlaps, each band sharing one top and height.
        region.setRects(changed.data(), static_cast<int>(changed.size()));
    } else {
        for (const QRect& r : changed) {
            // Rounded outwards so that no changed pixel is missed: at 1.5, device columns 16 to 32
            // become 10.67 to 21.33, hence 10 to 22.
            region += QRectF(QRectF(r).topLeft() / dpr_, QRectF(r).size() / dpr_).toAlignedRect();
        }
    }
    update(region);
}

void frmMalviSaver::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : event->region()) {
        // Back to device pixels: at 1.5, logical columns 10 to 22 read image columns 15 to 33.
        const QRectF source(QPointF(r.topLeft()) * dpr_, QSizeF(r.size()) * dpr_);
        painter.drawImage(QRectF(r), image_, source);
    }
    ++framesPresented_;
}

void frmMalviSaver::exposeEvent(QExposeEvent* event)
{
    QRasterWindow::exposeEvent(event);
    TryGrabKeyboard();
}

void frmMalviSaver::TryGrabKeyboard()
{
    // An unexposed window does not try; exposeEvent and the retry timer both come back here.
    if (keyboardGrabbed_ || !isExposed()) return;
    requestActivate();
    if (setKeyboardGrabEnabled(true)) {
        keyboardGrabbed_ = true;
        grabRetry_.stop();
    }
}

void frmMalviSaver::keyPressEvent(QKeyEvent*)
{
    if (onKeyDown) onKeyDown();
}

void frmMalviSaver::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position() * dpr_;
    if (onMouseMove) onMouseMove(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace pellex
