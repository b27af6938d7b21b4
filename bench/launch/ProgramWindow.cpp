/*
 * Finds a running program's window on the X display and then drives it: find walks the window tree
 * for a viewable window whose _NET_WM_PID property matches, polling every 20 ms until a deadline.
 * The display connection it opens moves into the returned ProgramWindow, which keeps it until
 * destruction. shot reads the window's pixels from the server into 0xRRGGBB values. click runs
 * xdotool and waits for it to finish.
 */
#include "launch/ProgramWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

// Passed to posix_spawnp so xdotool gets this process's environment.
extern char** environ;

namespace {

// A window that goes away while it is read is an X error, which by default ends the process.
int ignoreXError(Display*, XErrorEvent*) {
    // The error is dropped, and the call that hit it goes on with whatever result it returns.
    return 0;
}

// Empty unless the property is exactly one 32-bit CARDINAL. Xlib hands back format-32 data as an
// array of long, hence the unsigned long read.
std::optional<pid_t> windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = pid_t(*reinterpret_cast<unsigned long*>(data));
        }
        // Freed whenever data came back, even when its type or size did not match.
        XFree(data);
    }
    return pid;
}

// A mapped window of `pid` at or below `window`, or 0.
Window findWindow(Display* display, Window window, Atom pidAtom, pid_t pid) {
    // Depth-first, checking the window itself first and then each child in order, stopping at the
    // first match. A window that matches but is not viewable is passed over, but its children are
    // still searched.
    XWindowAttributes attributes;
    if (auto owner = windowPid(display, window, pidAtom);
        owner && *owner == pid && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
        return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window destroyed during the walk fails here, and its subtree counts as having no match.
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = findWindow(display, children[i], pidAtom, pid);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

} // namespace

ProgramWindow::Colour ProgramWindow::Shot::at(int x, int y) const {
    // Row-major, so at width 390, (2, 1) is index 392; `at` throws for an index past the end.
    std::uint32_t p = pixels.at(std::size_t(y) * std::size_t(width) + std::size_t(x));
    // For example 0x3366cc gives {51, 102, 204}.
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

void ProgramWindow::DisplayCloser::operator()(Display* display) const {
    XCloseDisplay(display);
}

std::optional<ProgramWindow> ProgramWindow::find(pid_t pid, double timeoutSeconds) {
    // Set before any request, and process-wide, so vanishing windows during the walk do not end
    // the process.
    XSetErrorHandler(ignoreXError);
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        return std::nullopt;
    }
    // False creates the atom if the server does not know it yet.
    Atom pidAtom = XInternAtom(display.get(), "_NET_WM_PID", False);
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window window =
                findWindow(display.get(), DefaultRootWindow(display.get()), pidAtom, pid)) {
            // The connection moves into the result; on timeout or failure it closes when `display`
            // goes out of scope.
            return ProgramWindow(std::move(display), window);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

ProgramWindow::ProgramWindow(ProgramWindow&& other) noexcept
    : display_(std::move(other.display_))
    , window_(other.window_) {
}

ProgramWindow::~ProgramWindow() = default;

std::optional<ProgramWindow::Shot> ProgramWindow::shot() const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_.get(), window_, &attributes)) {
        return std::nullopt;
    }
    // Captures the whole window from its origin at its size at this moment.
    XImage* image = XGetImage(display_.get(), window_, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return std::nullopt;
    }
    Shot shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(std::size_t(shot.width) * std::size_t(shot.height));
    // For 32-bit pixels already laid out as xRGB the words are copied directly; any other layout
    // goes through XGetPixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < shot.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image->data + std::ptrdiff_t(y) * image->bytes_per_line);
        for (int x = 0; x < shot.width; ++x) {
            shot.pixels[std::size_t(y) * std::size_t(shot.width) + std::size_t(x)] =
                (direct ? row[x] : std::uint32_t(XGetPixel(image, x, y))) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return shot;
}

void ProgramWindow::click(int x, int y) const {
    // The window id is given in decimal, and the coordinates are relative to that window.
    std::string window = std::to_string(window_), xs = std::to_string(x), ys = std::to_string(y);
    char* argv[] = {const_cast<char*>("xdotool"),
                    const_cast<char*>("mousemove"),
                    const_cast<char*>("--window"),
                    window.data(),
                    xs.data(),
                    ys.data(),
                    const_cast<char*>("click"),
                    const_cast<char*>("1"),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv, environ) == 0) {
        // Waiting means the click has been sent before this returns; if xdotool cannot be started,
        // nothing happens.
        waitpid(pid, nullptr, 0);
    }
}

// With the default tolerance 8, {100, 100, 100} and {108, 92, 100} are near; 109 in any channel
// would not be.
bool near(const ProgramWindow::Colour& a, const ProgramWindow::Colour& b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[std::size_t(i)] - b[std::size_t(i)]) > tolerance) {
            return false;
        }
    }
    return true;
}
