"""Times the saver on the X display named by DISPLAY (used by
bench/saver_latency.sh): from exec to its first frame on the screen, and from
a key pressed (an XTest event, sent and flushed) to the end of the process.

    x11_latency.py SAVER ARGS... -- prints "first_frame_ms key_exit_ms"

The screen must be white where the saver's first frame is black (Xvfb -wr,
DrawMode 1): the first frame is there once the pixel in the middle of the
screen is no longer white. The key is pressed once the saver holds the
keyboard and has run for a second (PRESS_AFTER seconds when set)."""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ALL_PLANES, Z_PIXMAP, WHITE = 0xFFFFFFFF, 2, 0xFFFFFF

display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)
cx, cy = x11.XDisplayWidth(display, 0) // 2, x11.XDisplayHeight(display, 0) // 2


def middle_pixel():
    image = x11.XGetImage(display, root, cx, cy, 1, 1, ALL_PLANES, Z_PIXMAP)
    pixel = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
    x11.XFree(image)  # its one pixel of data stays: a few bytes a call, for a short run
    return pixel


def keyboard_grabbed():
    status = x11.XGrabKeyboard(display, root, 0, 1, 1, 0)
    if status == 0:
        x11.XUngrabKeyboard(display, 0)
    return status == 1


argv = sys.argv[1:]
t0 = time.monotonic()
saver = subprocess.Popen(argv)
first_frame = None
deadline = t0 + 10
while time.monotonic() < deadline and saver.poll() is None:
    if middle_pixel() != WHITE:
        first_frame = (time.monotonic() - t0) * 1000
        break
while time.monotonic() < deadline and not keyboard_grabbed():
    time.sleep(0.005)
time.sleep(float(os.environ.get("PRESS_AFTER", "1")))
key = x11.XKeysymToKeycode(display, 0x20)  # space
xtst.XTestFakeKeyEvent(display, key, 1, 0)
xtst.XTestFakeKeyEvent(display, key, 0, 0)
x11.XSync(display, 0)
t1 = time.monotonic()
try:
    saver.wait(timeout=10)
    key_exit = (time.monotonic() - t1) * 1000
except subprocess.TimeoutExpired:
    saver.kill()
    saver.wait()
    key_exit = float("nan")
print(f"{first_frame if first_frame is not None else float('nan'):.1f} {key_exit:.1f}")
