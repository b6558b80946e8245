#include "display/x11/SaverWindow.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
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

// Makes the X window, still unmapped, covering the screen, and its presenter,
// so that the shared memory the animation draws into exists before the
// first pixel is drawn.
std::unique_ptr<X11Presenter> CreateNativeWindow(QWindow& window, QScreen* screen)
{
    window.setScreen(screen);
    window.setSurfaceType(QSurface::RasterSurface);
    // Unmanaged, so that no window manager can put a panel above it or give
    // it a frame or a task-bar entry.
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                    Qt::WindowStaysOnTopHint);
    window.setGeometry(screen->geometry());
    window.create();
    return X11Presenter::Create(window);
}

std::uint32_t* SharedPixels(const X11Presenter* presenter, QSize pixels)
{
    return presenter != nullptr ? presenter->SharedPixels(pixels.width(), pixels.height()) : nullptr;
}

}  // namespace

QSize SaverWindow::DevicePixelSize(const QScreen* screen)
{
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

SaverWindow::SaverWindow(QScreen* screen, const Settings& settings)
    : dpr_(screen->devicePixelRatio()),
      pixels_(DevicePixelSize(screen)),
      presenter_(CreateNativeWindow(*this, screen)),
      surface_(pixels_.width(), pixels_.height(), SharedPixels(presenter_.get(), pixels_)),
      driver_(surface_, std::make_unique<Mt19937Random>(Mt19937Random::ClockSeed())),
      timer_([this](std::int64_t steps) { StepsExpired(steps); }),
      image_(reinterpret_cast<const uchar*>(surface_.Raster().Pixels()), surface_.Raster().Width(),
             surface_.Raster().Height(), qsizetype{surface_.Raster().Width()} * 4, QImage::Format_RGB32)
{
    image_.setDevicePixelRatio(dpr_);

    driver_.Start(settings, pixels_.width(), pixels_.height());
    catchUp_.setSingleShot(true);
    connect(&catchUp_, &QTimer::timeout, this, &SaverWindow::RunDueStep);
    timer_.Start();

    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &SaverWindow::TryGrabKeyboard);
}

SaverWindow::~SaverWindow() = default;

void SaverWindow::PlaceTopmost()
{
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
    // Hidden, nothing shows; the expose that shows the window repaints it all.
    if (changed_.empty() || !isExposed()) return;
    if (presenter_) {
        presenter_->Put(surface_.Raster(), changed_);
    } else {
        PaintThroughQt(changed_);
    }
    ++framesPresented_;
}

void SaverWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed()) {
        const std::vector<PixelRect> whole{PixelRect{0, 0, pixels_.width(), pixels_.height()}};
        if (presenter_) {
            presenter_->Put(surface_.Raster(), whole);
        } else {
            PaintThroughQt(whole);
        }
    }
    TryGrabKeyboard();
}

void SaverWindow::PaintThroughQt(const std::vector<PixelRect>& rects)
{
    if (!backingStore_) backingStore_ = std::make_unique<QBackingStore>(this);
    if (backingStore_->size() != size()) backingStore_->resize(size());
    QRegion region;
    for (const PixelRect& r : rects) {
        region += QRectF(r.left / dpr_, r.top / dpr_, r.Width() / dpr_, r.Height() / dpr_).toAlignedRect();
    }
    backingStore_->beginPaint(region);
    {
        QPainter painter(backingStore_->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region) {
            const QRectF source(QPointF(r.topLeft()) * dpr_, QSizeF(r.size()) * dpr_);
            painter.drawImage(QRectF(r), image_, source);
        }
    }
    backingStore_->endPaint();
    backingStore_->flush(region);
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
