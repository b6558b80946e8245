/* Starts a program and reports how long after its exec the pixels of the
 * root window first change: the first frame of a hack drawing there.
 *
 *   first_frame_x11 PROGRAM ARGS...
 *
 * Prints "MILLISECONDS PID" (the program keeps running; ending it is the
 * caller's business), or "timeout PID" after 5 seconds. Run it on a display
 * whose root window is one colour (Xvfb -wr) that the hack does not draw. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <sys/types.h>
#include <xcb/xcb.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* A 16x16 block at the screen's centre, where every hack draws its
 * background. */
static xcb_get_image_reply_t* Block(xcb_connection_t* c, xcb_screen_t* s)
{
    return xcb_get_image_reply(c,
                               xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, s->width_in_pixels / 2,
                                             s->height_in_pixels / 2, 16, 16, ~0u),
                               NULL);
}

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t* before = Block(c, s);
    if (before == NULL) return 1;
    const int bytes = xcb_get_image_data_length(before);
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        /* Not our standard output: whoever reads it waits for its end. */
        freopen("/dev/null", "w", stdout);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    while (Now() - start < 5000) {
        xcb_get_image_reply_t* now = Block(c, s);
        const int changed = now != NULL && memcmp(xcb_get_image_data(before), xcb_get_image_data(now), bytes) != 0;
        free(now);
        if (changed) {
            printf("%.1f %d\n", Now() - start, (int)pid);
            return 0;
        }
        usleep(500);
    }
    printf("timeout %d\n", (int)pid);
    return 0;
}
