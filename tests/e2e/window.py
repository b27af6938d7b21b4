"""The real window as a learner meets it: X11 screenshots (through libX11 directly, as shelling
out to ImageMagick for every poll is too slow on a loaded machine), xdotool clicks and waits that
poll for what is on screen with a deadline, never a fixed sleep."""

import ctypes
import ctypes.util
import os
import struct
import subprocess
import time
import zlib


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_char)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XGetImage.restype = ctypes.POINTER(_XImage)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
# The pointer is driven through the XTEST extension in this process: an xdotool process per
# click costs a tenth of a second and more.
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF

# A window that goes away while it is read is an X error; by default that ends the process.
_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_x_error = [False]


def _on_x_error(_display, _event):
    _x_error[0] = True
    return 0


_error_handler = _ERROR_HANDLER_TYPE(_on_x_error)
_x11.XSetErrorHandler(ctypes.cast(_error_handler, ctypes.c_void_p))


class Failure(Exception):
    pass


class Image:
    """A screenshot of the window: 8-bit RGB rows."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def px(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, x0, y0, x1, y1):
        """The bytes of a rectangle, for comparing two screenshots."""
        rows = [self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3] for y in range(y0, y1)]
        return b"".join(rows)

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def near(colour, want, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


class Window:
    def __init__(self, window_id, width, height):
        self.id, self.width, self.height = window_id, width, height
        self._display = _x11.XOpenDisplay(None)
        if not self._display:
            raise Failure("cannot open the X display")

    def shot(self):
        _x_error[0] = False
        image = _x11.XGetImage(self._display, self.id, 0, 0, self.width, self.height,
                               _ALL_PLANES, _ZPIXMAP)
        if not image or _x_error[0]:
            raise Failure("the window could not be read")
        try:
            xi = image.contents
            if xi.bits_per_pixel != 32:
                raise Failure(f"unexpected {xi.bits_per_pixel}-bit screenshot")
            stride = xi.bytes_per_line
            data = ctypes.string_at(xi.data, stride * xi.height)
        finally:
            _x11.XDestroyImage(image)
        rgb = bytearray(self.width * self.height * 3)
        row_bytes = self.width * 4
        for y in range(self.height):
            row = data[y * stride:y * stride + row_bytes]
            out = y * self.width * 3
            rgb[out:out + self.width * 3:3] = row[2::4]
            rgb[out + 1:out + self.width * 3:3] = row[1::4]
            rgb[out + 2:out + self.width * 3:3] = row[0::4]
        return Image(self.width, self.height, bytes(rgb))

    def _move(self, x, y):
        root_x, root_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _x11.XTranslateCoordinates(self._display, self.id, _x11.XDefaultRootWindow(self._display),
                                   x, y, ctypes.byref(root_x), ctypes.byref(root_y),
                                   ctypes.byref(child))
        _xtst.XTestFakeMotionEvent(self._display, -1, root_x.value, root_y.value, 0)

    def _press(self, button, times=1):
        for _ in range(times):
            _xtst.XTestFakeButtonEvent(self._display, button, True, 0)
            _xtst.XTestFakeButtonEvent(self._display, button, False, 0)
        # Once the server has them, they are in the program's queue in this order.
        _x11.XSync(self._display, False)

    def click(self, x, y):
        self._move(x, y)
        self._press(1)

    def scroll_down(self, x, y, clicks=1):
        self._move(x, y)
        self._press(5, clicks)

    def key(self, keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.id), "key",
                        "--clearmodifiers", keys], check=True)

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", str(self.id)], check=True,
                              capture_output=True, text=True).stdout.strip()


def find_window(pid, timeout=20):
    """The program's window, found by the class its desktop entry names."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        # By process too: a killed run's window can outlive it for a moment.
        result = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                                 "--classname", "^vored$"],
                                capture_output=True, text=True)
        ids = result.stdout.split()
        geometry = ids and subprocess.run(["xdotool", "getwindowgeometry", "--shell", ids[0]],
                                          capture_output=True, text=True)
        if geometry and geometry.returncode == 0:  # else it went away in between
            values = dict(line.split("=", 1) for line in geometry.stdout.split())
            return Window(int(ids[0]), int(values["WIDTH"]), int(values["HEIGHT"]))
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            raise Failure("the program ended before its window appeared")
        time.sleep(0.05)
    raise Failure("no window of class vored appeared")
