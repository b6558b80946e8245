/* The least an X client can do to animate at 64 steps a second: an
 * override-redirect window over the whole screen, a 15.625 ms timerfd, and on
 * each expiry one 64x64 MIT-SHM put and one flush, nothing else. Its CPU use
 * (and the X server's while it runs) is the floor the saver is measured
 * against.
 *
 *   cc -O2 -o floor_client floor_client.c -lxcb -lxcb-shm
 *   floor_client [SECONDS]     (runs until killed when SECONDS is 0 or absent)
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

enum { kSide = 64, kStepNs = 15625000 };

int main(int argc, char** argv)
{
    const long seconds = argc > 1 ? atol(argv[1]) : 0;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "floor_client: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_map_window(c, window);

    const int id = shmget(IPC_PRIVATE, kSide * kSide * 4, IPC_CREAT | 0600);
    uint32_t* pixels = id < 0 ? NULL : shmat(id, NULL, 0);
    if (pixels == NULL || pixels == (void*)-1) {
        fprintf(stderr, "floor_client: no shared memory\n");
        return 1;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 0));
    shmctl(id, IPC_RMID, NULL);
    if (error != NULL) {
        fprintf(stderr, "floor_client: the display has no MIT-SHM for this client\n");
        return 1;
    }
    for (int k = 0; k < kSide * kSide; ++k) pixels[k] = 0x00FF8040u;

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    const struct itimerspec every = {{0, kStepNs}, {0, kStepNs}};
    timerfd_settime(timer, 0, &every, NULL);
    const uint64_t last = seconds > 0 ? (uint64_t)seconds * 64 : UINT64_MAX;
    uint64_t steps = 0;
    while (steps < last) {
        uint64_t expirations;
        if (read(timer, &expirations, sizeof expirations) != sizeof expirations) break;
        steps += expirations;
        const int16_t x = (int16_t)(steps * 7 % (uint64_t)(screen->width_in_pixels - kSide));
        xcb_shm_put_image(c, window, gc, kSide, kSide, 0, 0, kSide, kSide, x, 100, screen->root_depth,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        xcb_flush(c);
        if (xcb_connection_has_error(c)) return 1;
    }
    xcb_disconnect(c);
    return 0;
}
