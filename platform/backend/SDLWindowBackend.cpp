#include "platform/backend/SDLWindowBackend.h"

#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/uikit/ImageSource.h"
#include "platform/uikit/UIApplicationNotifications.h"
#include "platform/uikit/UIPress.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The mouse is a finger of its own, apart from any touch-screen finger.
constexpr TouchDispatcher::TouchID mouseTouchID = INT64_MIN;
// Content moved by one notch of a wheel, in points.
constexpr double wheelStep = 40;
constexpr CGSize minimumSize{320, 480};

std::string lastSDLError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The display servers there are to try. Without one SDL would fall back to an invisible
// off-screen window that polls; a user who wants that says so in SDL_VIDEODRIVER.
std::string displayDrivers() {
    std::string drivers;
    if (hasEnvironment("DISPLAY")) {
        drivers = "x11";
    }
    if (hasEnvironment("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

} // namespace

std::optional<double> SDLWindowBackend::scaleFromEnvironment() {
    const char* value = std::getenv("VORED_SCALE");
    if (!value || !*value) {
        return std::nullopt;
    }
    char* end = nullptr;
    double scale = std::strtod(value, &end);
    if (*end != '\0' || !std::isfinite(scale) || scale < 0.5 || scale > 8) {
        return std::nullopt;
    }
    return scale;
}

Result<std::unique_ptr<SDLWindowBackend>> SDLWindowBackend::create(const Options& options) {
    // Cairo draws into SDL's own framebuffer; a GPU context would only copy that image.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Touches and the mouse stay apart: neither is turned into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!options.windowClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    if (!hasEnvironment("SDL_VIDEODRIVER")) {
        std::string drivers = displayDrivers();
        if (drivers.empty()) {
            return Failure{
                "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const char* display = std::getenv("DISPLAY");
        return Failure{
            display && *display
                ? lastSDLError(("cannot open a window on display " + std::string(display)).c_str())
                : lastSDLError("cannot open a window")};
    }
    const CGSize points = options.window.size;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         int(std::lround(points.width)), int(std::lround(points.height)),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::string error = lastSDLError("cannot open a window");
        SDL_Quit();
        return Failure{error};
    }

    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    double density = width > 0 ? double(pixelWidth) / width : 1;
    auto forced = options.forcedScale ? options.forcedScale : scaleFromEnvironment();
    double scale = forced.value_or(density);
    // Window units are pixels divided by the density; a forced scale sets the pixels per point.
    auto units = [&](CGFloat pointsLength) {
        return int(std::lround(pointsLength * scale / density));
    };
    SDL_SetWindowSize(window, units(points.width), units(points.height));
    SDL_SetWindowMinimumSize(window, units(minimumSize.width), units(minimumSize.height));
    SDL_ShowWindow(window);

    return std::unique_ptr<SDLWindowBackend>(
        new SDLWindowBackend(window, options, density, forced));
}

SDLWindowBackend::SDLWindowBackend(SDL_Window* window, const Options& options, double density,
                                   std::optional<double> forcedScale)
    : window_(window)
    , wait_(window, NSRunLoop::main().wakeUpDescriptor())
    , forcedScale_(forcedScale)
    , density_(density)
    , host_([&] {
        WindowConfiguration configuration = options.window;
        configuration.scale = forcedScale.value_or(density);
        return configuration;
    }())
    , loop_(*this, scheduler_, NSRunLoop::main(),
            {[this] { return host_.isAnimating(); }, [this] { drawFrame(); }}) {
    host_.setDisplayChangedHandler([this] { scheduler_.setNeedsFrame(); });
    updateGeometry();
    if (!options.iconPath.empty()) {
        loadIcon(options.iconPath);
    }
}

void SDLWindowBackend::loadIcon(const std::filesystem::path& path) {
    std::weak_ptr<int> alive = alive_;
    BackgroundQueue::shared().async([this, alive, path] {
        constexpr int side = 128;
        auto source = ImageSource::load(path);
        if (!source) {
            return;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(surface);
        source->draw(cr, CGRectMake(0, 0, side, side), nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // Cairo keeps premultiplied native-endian words; SDL wants straight ARGB.
        std::vector<std::uint32_t> pixels(side * side);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < side; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < side; ++x) {
                std::uint32_t p = row[x];
                std::uint32_t a = p >> 24;
                auto channel = [a](std::uint32_t c) { return a ? std::min(255u, c * 255 / a) : 0; };
                pixels[y * side + x] = (a << 24) | (channel((p >> 16) & 0xff) << 16) |
                                       (channel((p >> 8) & 0xff) << 8) | channel(p & 0xff);
            }
        }
        cairo_surface_destroy(surface);
        DispatchQueue::main().async([this, alive, pixels = std::move(pixels)]() mutable {
            if (alive.expired()) {
                return;
            }
            SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels.data(), side, side, 32, side * 4, SDL_PIXELFORMAT_ARGB8888);
            if (icon) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            }
        });
    });
}

SDLWindowBackend::~SDLWindowBackend() {
    // No other thread may wake the event wait (and touch this object) once it starts to go.
    loop_.detach();
    alive_.reset();
    host_.touches().cancelAllTouches(now());
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

double SDLWindowBackend::now() const {
    return Clock::shared().uptime();
}

// MARK: Events

void SDLWindowBackend::dispatchEvents() {
    if (waitedEvent_) {
        SDL_Event event = *waitedEvent_;
        waitedEvent_.reset();
        handleEvent(event);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
}

void SDLWindowBackend::waitForEvents(std::optional<double> timeout) {
    if (waitedEvent_ || (timeout && *timeout <= 0)) {
        return;
    }
    waitedEvent_ = wait_.wait(timeout);
}

void SDLWindowBackend::wakeUp() {
    wait_.wakeUp();
}

CGPoint SDLWindowBackend::pointFromWindow(double x, double y) const {
    double perPoint = host_.scale() / density_;
    return {x / perPoint, y / perPoint};
}

void SDLWindowBackend::handleEvent(const SDL_Event& event) {
    TouchDispatcher& touches = host_.touches();
    switch (event.type) {
    case SDL_QUIT:
        loop_.stop();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == SDL_GetWindowID(window_)) {
            handleWindowEvent(event.window);
        }
        break;
    case SDL_KEYDOWN:
        // The desktop's usual ways to close a window from the keyboard.
        if ((event.key.keysym.mod & KMOD_CTRL) &&
            (event.key.keysym.sym == SDLK_q || event.key.keysym.sym == SDLK_w)) {
            loop_.stop();
        } else if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
            host_.keyPressed(UIPress{std::string(UIKeyInputEscape)});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            touches.touchBegan(mouseTouchID, pointFromWindow(event.button.x, event.button.y),
                               now());
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            touches.touchMoved(mouseTouchID, pointFromWindow(event.motion.x, event.motion.y),
                               now());
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID &&
            event.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = false;
            touches.touchEnded(mouseTouchID, pointFromWindow(event.button.x, event.button.y),
                               now());
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        CGSize size = host_.size();
        CGPoint point{event.tfinger.x * size.width, event.tfinger.y * size.height};
        auto id = TouchDispatcher::TouchID(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            touches.touchBegan(id, point, now());
        } else if (event.type == SDL_FINGERMOTION) {
            touches.touchMoved(id, point, now());
        } else {
            touches.touchEnded(id, point, now());
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        double x = event.wheel.preciseX;
        double y = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            x = -x;
            y = -y;
        }
        if (x == 0 && (SDL_GetModState() & KMOD_SHIFT)) {
            std::swap(x, y); // Shift turns the wheel sideways, as desktop programs do
            x = -x;
        }
        // The wheel turned away from the user shows what is above: the offset goes down.
        host_.scrollWheel(pointFromWindow(event.wheel.mouseX, event.wheel.mouseY),
                          {x * wheelStep, -y * wheelStep});
        break;
    }
    default:
        break;
    }
}

void SDLWindowBackend::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        updateGeometry();
        scheduler_.setNeedsFrame();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        scheduler_.setNeedsFrame();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        setShown(false);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        setShown(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release may never come to us now; a press must not stay down forever.
        if (mouseDown_) {
            mouseDown_ = false;
            host_.touches().touchCancelled(mouseTouchID, now());
        }
        break;
    default:
        break;
    }
}

void SDLWindowBackend::setShown(bool shown) {
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    scheduler_.setVisible(shown);
    if (!shown) {
        mouseDown_ = false;
        host_.touches().cancelAllTouches(now());
        inBackground_ = true;
        NSNotificationCenter::defaultCenter().postNotificationName(
            UIApplicationDidEnterBackgroundNotification);
    } else if (inBackground_) {
        inBackground_ = false;
        NSNotificationCenter::defaultCenter().postNotificationName(
            UIApplicationWillEnterForegroundNotification);
    }
}

void SDLWindowBackend::updateGeometry() {
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
    if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    density_ = double(pixelWidth) / width;
    double scale = forcedScale_.value_or(density_);
    host_.setScale(scale);
    host_.setSize({pixelWidth / scale, pixelHeight / scale});
}

// MARK: Drawing

void SDLWindowBackend::drawFrame() {
    // Asked for each frame: a resize replaces the surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        return;
    }
    const std::uint32_t format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    // Other pixel formats (rare) get an image of ours converted by SDL.
    SDL_Surface* target = direct ? surface
                                 : SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                                  SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        return;
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_LockSurface(target);
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(target->pixels),
        format == SDL_PIXELFORMAT_RGB888 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, target->w,
        target->h, target->pitch);
    cairo_t* cr = cairo_create(image);
    host_.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    cairo_surface_destroy(image);
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    if (!direct) {
        SDL_BlitSurface(target, nullptr, surface, nullptr);
        SDL_FreeSurface(target);
    }
    SDL_UpdateWindowSurface(window_);
    if (!firstFramePresented_) {
        firstFramePresented_ = true;
        // For launch benchmarks, which time the whole process up to this line.
        if (hasEnvironment("VORED_REPORT_FIRST_FRAME")) {
            std::fputs("first frame presented\n", stderr);
            std::fflush(stderr);
        }
    }
}
