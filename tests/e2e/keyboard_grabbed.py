"""Exits 0 when another client holds the keyboard grab, 1 when nobody does;
with the argument "pointer", the same for the pointer grab. Tries to grab it
itself: the server answers AlreadyGrabbed while another client holds it; a
grab that succeeds is released at once."""
import ctypes
import ctypes.util
import sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int, ctypes.c_int,
                             ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
GRAB_SUCCESS, ALREADY_GRABBED, GRAB_MODE_ASYNC, CURRENT_TIME = 0, 1, 1, 0
root = x11.XDefaultRootWindow(display)
if sys.argv[1:] == ["pointer"]:
    status = x11.XGrabPointer(display, root, 0, 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, 0, 0, CURRENT_TIME)
    if status == GRAB_SUCCESS:
        x11.XUngrabPointer(display, CURRENT_TIME)
else:
    status = x11.XGrabKeyboard(display, root, 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, CURRENT_TIME)
    if status == GRAB_SUCCESS:
        x11.XUngrabKeyboard(display, CURRENT_TIME)
x11.XCloseDisplay(display)
sys.exit(0 if status == ALREADY_GRABBED else 1)
