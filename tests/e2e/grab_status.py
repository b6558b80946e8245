"""Tries to grab the keyboard and the pointer on the root window, as a screen
locker would, and lets them go again. Prints "keyboard=S pointer=S", S being
the X reply: 0 the grab succeeded (nobody else holds it), 1 another client
holds it."""
import ctypes
import ctypes.util
import sys


def main():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_ulong]
    xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("grab_status.py: cannot open the display")
    root = xlib.XDefaultRootWindow(display)
    grab_mode_async = 1
    keyboard = xlib.XGrabKeyboard(display, root, 0, grab_mode_async, grab_mode_async, 0)
    pointer = xlib.XGrabPointer(display, root, 0, 0, grab_mode_async, grab_mode_async, 0, 0, 0)
    xlib.XUngrabKeyboard(display, 0)
    xlib.XUngrabPointer(display, 0)
    xlib.XCloseDisplay(display)
    print(f"keyboard={keyboard} pointer={pointer}")


main()
