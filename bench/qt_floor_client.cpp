// The floor client's work (bench/floor_client.c: one 64x64 MIT-SHM put and a
// flush per 15.625 ms timer expiry) driven by Qt's event loop the way the
// saver is: a QGuiApplication on Qt's UNIX dispatcher, a QSocketNotifier on
// the timerfd, a window of Qt's over the whole screen, the puts on a
// connection of their own. Against floor_client it shows what Qt's loop and
// libraries cost on their own; against the saver, what the animation adds.
//
//   g++ -O2 -fPIC -o qt_floor_client qt_floor_client.cpp $(pkg-config --cflags --libs Qt6Gui xcb xcb-shm)
#include <cstdint>
#include <cstdio>

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    qputenv("QT_NO_GLIB", "1");
    QGuiApplication app(argc, argv);
    QWindow window;
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(app.primaryScreen()->geometry());
    window.show();

    constexpr int kSide = 64;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc, screen->root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    const int shm = shmget(IPC_PRIVATE, kSide * kSide * 4, IPC_CREAT | 0600);
    auto* pixels = static_cast<std::uint32_t*>(shmat(shm, nullptr, 0));
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, shm, 0));
    shmctl(shm, IPC_RMID, nullptr);
    if (error != nullptr || pixels == reinterpret_cast<void*>(-1)) {
        std::fprintf(stderr, "qt_floor_client: no shared memory\n");
        return 1;
    }
    for (int k = 0; k < kSide * kSide; ++k) pixels[k] = 0x00FF8040u;

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const itimerspec every{{0, 15625000}, {0, 15625000}};
    timerfd_settime(timer, 0, &every, nullptr);
    QSocketNotifier notifier(timer, QSocketNotifier::Read);
    std::uint64_t steps = 0;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        std::uint64_t expirations = 0;
        if (read(timer, &expirations, sizeof expirations) != sizeof expirations) return;
        steps += expirations;
        const auto x = static_cast<std::int16_t>(steps * 7 % std::uint64_t(screen->width_in_pixels - kSide));
        xcb_shm_put_image(c, id, gc, kSide, kSide, 0, 0, kSide, kSide, x, 100, screen->root_depth,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        xcb_flush(c);
    });
    return app.exec();
}
