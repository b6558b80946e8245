#include "display/x11/SaverWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "display/x11/X11ScreenSaver.h"
#include "engine/Mt19937Random.h"

namespace pellex {

namespace {

// How often a refused keyboard grab is tried again: another client (an open
// menu, a drag) may hold the keyboard for a moment.
constexpr int kGrabRetryMs = 50;

}  // namespace

QSize SaverWindow::DevicePixelSize(const QScreen* screen)
{
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

SaverWindow::SaverWindow(QScreen* screen, const Settings& settings)
    : dpr_(screen->devicePixelRatio()),
      pixels_(DevicePixelSize(screen)),
      surface_(pixels_.width(), pixels_.height()),
      driver_(surface_, std::make_unique<Mt19937Random>(Mt19937Random::ClockSeed())),
      timer_([this](std::int64_t steps) { StepsExpired(steps); }),
      image_(reinterpret_cast<const uchar*>(surface_.Raster().Pixels()), surface_.Raster().Width(),
             surface_.Raster().Height(), qsizetype{surface_.Raster().Width()} * 4, QImage::Format_RGB32)
{
    setScreen(screen);
    // Unmanaged, so that no window manager can put a panel above it or give
    // it a frame or a task-bar entry.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    image_.setDevicePixelRatio(dpr_);

    driver_.Start(settings, pixels_.width(), pixels_.height());
    catchUp_.setSingleShot(true);
    connect(&catchUp_, &QTimer::timeout, this, &SaverWindow::RunDueStep);
    timer_.Start();

    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &SaverWindow::TryGrabKeyboard);
}

void SaverWindow::PlaceTopmost()
{
    setGeometry(screen()->geometry());
    create();
    presenter_ = X11Presenter::Create(*this);
    ResetX11ScreenSaver();
    show();
    raise();
    requestActivate();
    grabRetry_.start();
    TryGrabKeyboard();
}

void SaverWindow::Stop()
{
    stopped_ = true;
    timer_.Stop();
    catchUp_.stop();
    grabRetry_.stop();
}

void SaverWindow::StepsExpired(std::int64_t steps)
{
    driver_.AddDueSteps(steps);
    RunDueStep();
}

void SaverWindow::RunDueStep()
{
    if (stopped_ || !driver_.StepDue()) return;
    driver_.RunStep();
    Present();
    if (!stopped_ && driver_.StepDue()) catchUp_.start(0);
}

void SaverWindow::Present()
{
    surface_.Changes().TakeInto(changed_);
    if (changed_.empty()) return;
    if (presenter_ && isExposed()) {
        presenter_->Put(surface_.Raster(), changed_);
        ++framesPresented_;
        return;
    }
    // Through Qt's backing store; also what repaints the window when exposed.
    QRegion region;
    for (const PixelRect& r : changed_) {
        region += QRectF(r.left / dpr_, r.top / dpr_, r.Width() / dpr_, r.Height() / dpr_).toAlignedRect();
    }
    update(region);
}

void SaverWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : event->region()) {
        const QRectF source(QPointF(r.topLeft()) * dpr_, QSizeF(r.size()) * dpr_);
        painter.drawImage(QRectF(r), image_, source);
    }
    ++framesPresented_;
}

void SaverWindow::exposeEvent(QExposeEvent* event)
{
    QRasterWindow::exposeEvent(event);
    TryGrabKeyboard();
}

void SaverWindow::TryGrabKeyboard()
{
    if (keyboardGrabbed_ || !isExposed()) return;
    requestActivate();
    if (setKeyboardGrabEnabled(true)) {
        keyboardGrabbed_ = true;
        grabRetry_.stop();
    }
}

void SaverWindow::keyPressEvent(QKeyEvent*)
{
    if (onKeyDown) onKeyDown();
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position() * dpr_;
    if (onMouseMove) onMouseMove(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace pellex
