"""What the bench sees of the X server: every top-level window as it is mapped (with the time, the
owner's _NET_WM_PID and the size), and presses of the mouse through the XTEST extension. Xlib is
reached through ctypes, so the bench needs nothing beyond libX11 and libXtst."""

import ctypes
import ctypes.util
import select
import threading
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_x11.XInitThreads()

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = _Atom
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long,
                                    ctypes.c_int, _Atom, ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int),
                                    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_void_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, _Window, _Window, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(_Window)]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

_MapNotify = 19
_SubstructureNotifyMask = 1 << 19


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", _Window), ("window", _Window),
                ("override_redirect", ctypes.c_int)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", _Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormaps", ctypes.c_void_p),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_XWindowAttributes)]

# A window can be gone by the time it is asked about; such errors are not fatal here.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
_x11.XSetErrorHandler(_ERROR_HANDLER)


class Mapped:
    __slots__ = ("t", "window", "pid", "width", "height")

    def __init__(self, t, window, pid, width, height):
        self.t, self.window, self.pid, self.width, self.height = t, window, pid, width, height


def _open(display):
    dpy = _x11.XOpenDisplay(display.encode())
    if not dpy:
        raise SystemExit(f"tools/bench: cannot open X display {display}")
    return dpy


class MapWatcher:
    """Records every top-level window mapped on the display, with the time it was seen."""

    def __init__(self, display):
        self._dpy = _open(display)
        self._root = _x11.XDefaultRootWindow(self._dpy)
        self._pid_atom = _x11.XInternAtom(self._dpy, b"_NET_WM_PID", 0)
        _x11.XSelectInput(self._dpy, self._root, _SubstructureNotifyMask)
        _x11.XSync(self._dpy, 0)
        self.mapped = []
        self._cond = threading.Condition()
        self._stopping = False
        threading.Thread(target=self._loop, daemon=True).start()

    def wait_for(self, predicate, timeout_s):
        """Waits until some mapped window satisfies predicate; returns it or None."""
        deadline = time.monotonic() + timeout_s
        with self._cond:
            while True:
                for m in self.mapped:
                    if predicate(m):
                        return m
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._cond.wait(left)

    def of_pid(self, pid):
        with self._cond:
            return [m for m in self.mapped if m.pid == pid]

    def stop(self):
        self._stopping = True

    def _loop(self):
        fd = _x11.XConnectionNumber(self._dpy)
        event = (ctypes.c_long * 24)()
        while not self._stopping:
            if not _x11.XPending(self._dpy):
                select.select([fd], [], [], 0.2)
                continue
            _x11.XNextEvent(self._dpy, ctypes.byref(event))
            t = time.monotonic_ns()
            mapping = ctypes.cast(event, ctypes.POINTER(_XMapEvent)).contents
            if mapping.type != _MapNotify:
                continue
            window = mapping.window
            attributes = _XWindowAttributes()
            _x11.XGetWindowAttributes(self._dpy, window, ctypes.byref(attributes))
            entry = Mapped(t, window, self._pid(window), attributes.width, attributes.height)
            with self._cond:
                self.mapped.append(entry)
                self._cond.notify_all()

    def _pid(self, window):
        actual_type, actual_format = _Atom(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = _x11.XGetWindowProperty(self._dpy, window, self._pid_atom, 0, 1, 0, 6,  # XA_CARDINAL
                                         ctypes.byref(actual_type), ctypes.byref(actual_format),
                                         ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        pid = 0
        if status == 0 and data.value and count.value == 1:
            pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong)).contents.value
        if data.value:
            _x11.XFree(data)
        return pid


class Pointer:
    """Presses of the first mouse button, as a user's, through XTEST."""

    def __init__(self, display):
        self._dpy = _open(display)
        self._root = _x11.XDefaultRootWindow(self._dpy)

    def click(self, window, x, y):
        """Moves to (x, y) within `window`, presses and releases; returns the time the release
        had reached the server."""
        self.move(window, x, y)
        time.sleep(0.05)
        return self.press()

    def move(self, window, x, y):
        """Puts the pointer at (x, y) within `window`."""
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), _Window()
        _x11.XTranslateCoordinates(self._dpy, window, self._root, x, y, ctypes.byref(rx), ctypes.byref(ry),
                                   ctypes.byref(child))
        _xtst.XTestFakeMotionEvent(self._dpy, -1, rx.value, ry.value, 0)
        _x11.XSync(self._dpy, 0)

    def press(self, hold_s=0.03):
        """Presses and releases the button where the pointer is; returns the time the release had
        reached the server (a button's click is its release)."""
        _xtst.XTestFakeButtonEvent(self._dpy, 1, 1, 0)
        _x11.XSync(self._dpy, 0)
        if hold_s:
            time.sleep(hold_s)
        _xtst.XTestFakeButtonEvent(self._dpy, 1, 0, 0)
        _x11.XSync(self._dpy, 0)
        return time.monotonic_ns()

    def click_at_once(self, window, x, y):
        """As click, with no pause between the motion, the press and the release: the soonest a
        press can reach a window that has just been mapped."""
        self.move(window, x, y)
        return self.press(hold_s=0)

    def key(self, keysym_name):
        _x11.XStringToKeysym.restype = ctypes.c_ulong
        _x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        _x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        _x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        code = _x11.XKeysymToKeycode(self._dpy, _x11.XStringToKeysym(keysym_name.encode()))
        _xtst.XTestFakeKeyEvent(self._dpy, code, 1, 0)
        _xtst.XTestFakeKeyEvent(self._dpy, code, 0, 0)
        _x11.XSync(self._dpy, 0)
