#include "display/x11/SaverWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QBackingStore>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "display/x11/X11ScreenSaver.h"

namespace pellex {

namespace {

xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The size of the X screen in device pixels, as it is now (RandR changes it).
QSize RootSize(xcb_connection_t* c)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, root->root), nullptr);
    const QSize size = g != nullptr ? QSize(g->width, g->height) : QSize(root->width_in_pixels, root->height_in_pixels);
    std::free(g);
    return size;
}

// The largest length that Qt shows as `logical` at this ratio: it rounds
// half away from zero, so anything below (logical + 0.5) * ratio.
int LargestDeviceLength(int logical, qreal ratio)
{
    return static_cast<int>(std::ceil((logical + 0.5) * ratio)) - 1;
}

}  // namespace

QRect SaverWindow::DevicePixelsOf(const QScreen* screen)
{
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    QRect pixels(logical.topLeft(), QSize(LargestDeviceLength(logical.width(), ratio),
                                          LargestDeviceLength(logical.height(), ratio)));
    if (xcb_connection_t* c = X11Connection()) pixels &= QRect(QPoint(0, 0), RootSize(c));
    return pixels;
}

SaverWindow::Animation::Animation(QSize size, std::uint32_t* memory, std::unique_ptr<RandomSource> random,
                                  const Settings& settings, const std::atomic<bool>& stop)
    : surface(size.width(), size.height(), memory),
      driver(surface, std::move(random)),
      image(reinterpret_cast<const uchar*>(surface.Raster().Pixels()), surface.Raster().Width(),
            surface.Raster().Height(), qsizetype{surface.Raster().Width()} * 4, QImage::Format_RGB32)
{
    driver.CutTicksShortOn(stop);
    driver.Start(settings, size.width(), size.height());
}

SaverWindow::SaverWindow(QScreen* screen, const QRect& pixels, const Settings& settings,
                         std::unique_ptr<RandomSource> random, const std::atomic<bool>& stop)
    : settings_(settings), stop_(stop), pixels_(pixels)
{
    setScreen(screen);
    setSurfaceType(QSurface::RasterSurface);
    // Unmanaged, so that no window manager can put a panel above it or give
    // it a frame or a task-bar entry.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    // The X window exists, unmapped and at its place, before the presenter
    // and its shared memory, which the animation draws into from the first
    // pixel on.
    setGeometry(screen->geometry());
    create();
    MoveNativeWindow();
    StartAnimation(std::move(random));
}

SaverWindow::~SaverWindow() = default;

void SaverWindow::StartAnimation(std::unique_ptr<RandomSource> random)
{
    animation_.reset();
    presenter_ = X11Presenter::Create(*this, pixels_.size());
    std::uint32_t* memory =
        presenter_ != nullptr ? presenter_->SharedPixels(pixels_.width(), pixels_.height()) : nullptr;
    animation_ = std::make_unique<Animation>(pixels_.size(), memory, std::move(random), settings_, stop_);
    animation_->image.setDevicePixelRatio(devicePixelRatio());
}

bool SaverWindow::PlaceTopmost(std::string& problem)
{
    // Qt's own painting serves TrueColor of 15 bits and more; below that it
    // paints nothing, and a black screen that never ends would be worse.
    if (presenter_ == nullptr && screen()->depth() < 15) {
        problem = "cannot draw on a screen of " + std::to_string(screen()->depth()) +
                  " bits per pixel (it needs TrueColor of 15 bits or more)";
        return false;
    }
    if (xcb_connection_t* c = X11Connection()) ResetX11ScreenSaver(c);
    show();
    raise();
    return true;
}

void SaverWindow::MoveNativeWindow()
{
    // Set in device pixels: Qt's geometry is scaled and would round a pixel
    // off the size.
    xcb_connection_t* c = X11Connection();
    if (c == nullptr) return;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(pixels_.x()), static_cast<std::uint32_t>(pixels_.y()),
                                    static_cast<std::uint32_t>(pixels_.width()),
                                    static_cast<std::uint32_t>(pixels_.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

void SaverWindow::Cover(const QRect& pixels, std::unique_ptr<RandomSource> random)
{
    const bool resized = pixels.size() != pixels_.size();
    pixels_ = pixels;
    setGeometry(screen()->geometry());
    MoveNativeWindow();
    if (resized) {
        backingStore_.reset();
        StartAnimation(std::move(random));
        Present();
    }
}

bool SaverWindow::GrabInput()
{
    if (!isExposed()) return false;
    if (!keyboardGrabbed_) {
        requestActivate();
        keyboardGrabbed_ = setKeyboardGrabEnabled(true);
    }
    if (!pointerGrabbed_) pointerGrabbed_ = setMouseGrabEnabled(true);
    return keyboardGrabbed_ && pointerGrabbed_;
}

void SaverWindow::RunStep()
{
    animation_->driver.RunStep();
    if (!stop_.load(std::memory_order_relaxed)) Present();
}

void SaverWindow::Present()
{
    animation_->surface.Changes().TakeInto(changed_);
    // Hidden, nothing shows; the expose that shows the window repaints it all.
    if (changed_.empty() || !isExposed()) return;
    if (presenter_) {
        presenter_->Put(animation_->surface.Raster(), changed_);
    } else {
        PaintThroughQt(changed_);
    }
    ++framesPresented_;
}

void SaverWindow::exposeEvent(QExposeEvent*)
{
    if (!isExposed()) return;
    const std::vector<PixelRect> whole{PixelRect::FromSize(0, 0, pixels_.width(), pixels_.height())};
    if (presenter_) {
        presenter_->Put(animation_->surface.Raster(), whole);
    } else {
        PaintThroughQt(whole);
    }
}

void SaverWindow::PaintThroughQt(const std::vector<PixelRect>& rects)
{
    const qreal dpr = devicePixelRatio();
    if (!backingStore_) backingStore_ = std::make_unique<QBackingStore>(this);
    if (backingStore_->size() != size()) backingStore_->resize(size());
    QRegion region;
    for (const PixelRect& r : rects) {
        region += QRectF(r.left / dpr, r.top / dpr, r.Width() / dpr, r.Height() / dpr).toAlignedRect();
    }
    backingStore_->beginPaint(region);
    {
        QPainter painter(backingStore_->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region) {
            const QRectF source(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr);
            painter.drawImage(QRectF(r), animation_->image, source);
        }
    }
    backingStore_->endPaint();
    backingStore_->flush(region);
}

void SaverWindow::keyPressEvent(QKeyEvent*)
{
    if (onKeyDown) onKeyDown();
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event)
{
    // While the pointer is grabbed, X reports every move relative to this
    // window, wherever the pointer is.
    const QPointF p = QPointF(pixels_.topLeft()) + event->position() * devicePixelRatio();
    if (onMouseMove) onMouseMove(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace pellex
