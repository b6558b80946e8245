"""Exits 0 when another client holds the keyboard grab, 1 when nobody does.
Tries to grab the keyboard itself: the server answers AlreadyGrabbed while
the saver holds it; a grab that succeeds is released at once."""
import ctypes
import ctypes.util
import sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
GRAB_SUCCESS, ALREADY_GRABBED, GRAB_MODE_ASYNC, CURRENT_TIME = 0, 1, 1, 0
status = x11.XGrabKeyboard(display, x11.XDefaultRootWindow(display), 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, CURRENT_TIME)
if status == GRAB_SUCCESS:
    x11.XUngrabKeyboard(display, CURRENT_TIME)
x11.XCloseDisplay(display)
sys.exit(0 if status == ALREADY_GRABBED else 1)
