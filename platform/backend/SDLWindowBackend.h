#pragma once

#include "platform/backend/EventLoop.h"
#include "platform/backend/EventSource.h"
#include "platform/backend/FrameScheduler.h"
#include "platform/backend/SDLEventWait.h"
#include "platform/backend/WindowHost.h"
#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/Result.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The program's window: one resizable SDL window whose software framebuffer Cairo draws into
// directly. The mouse is one finger, touch-screen fingers are touches, the wheel scrolls.
// Minimising or hiding the window posts UIApplicationDidEnterBackgroundNotification, showing it
// again UIApplicationWillEnterForegroundNotification.
//
// The scale is the window's pixel density unless VORED_SCALE (or `forcedScale`) sets it; with a
// forced scale the window is made as many pixels as that scale needs. The first window is made
// smaller when that would not fit the screen's usable area.
class SDLWindowBackend final : private EventSource {
public:
    struct Options {
        std::string title = ApplicationIdentity::current().displayName;
        WindowConfiguration window;        // its scale is ignored: see above
        std::optional<double> forcedScale; // else VORED_SCALE, else the pixel density
        // The window's X11 class, which the desktop entry names as StartupWMClass, unless
        // SDL_VIDEO_X11_WMCLASS says otherwise.
        std::string windowClass = ApplicationIdentity::current().windowClass;
        // The Wayland app id, which is the desktop entry's file name without ".desktop" (empty:
        // the window class), unless SDL_VIDEO_WAYLAND_WMCLASS says otherwise.
        std::string appId = ApplicationIdentity::current().appId;
        // An SVG decoded off the main thread after the window opens; empty: no icon.
        std::filesystem::path iconPath;
    };

    // Fails, saying why in one line, when there is no display or no window can be made.
    static Result<std::unique_ptr<SDLWindowBackend>> create(const Options& options);
    ~SDLWindowBackend() override;
    SDLWindowBackend(const SDLWindowBackend&) = delete;
    SDLWindowBackend& operator=(const SDLWindowBackend&) = delete;

    WindowHost& host() { return host_; }
    SDL_Window* sdlWindow() const { return window_; }

    // Runs the frame loop until the window is closed or stop() is called.
    void run() { loop_.run(); }
    void stop() { loop_.stop(); }
    // How often the loop has woken up, for measuring an idle window.
    std::uint64_t wakeUps() const { return loop_.wakeUps(); }
    std::uint64_t framesDrawn() const { return host_.framesDrawn(); }

    // The scale VORED_SCALE asks for, if it holds a usable number.
    static std::optional<double> scaleFromEnvironment();

private:
    SDLWindowBackend(SDL_Window* window, const Options& options, double density,
                     std::optional<double> forcedScale);

    void dispatchEvents() override;
    void waitForEvents(std::optional<double> timeout) override;
    void wakeUp() override;

    void loadIcon(const std::filesystem::path& path);
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void updateGeometry();
    void setShown(bool shown);
    void drawFrame();
    CGPoint pointFromWindow(double x, double y) const; // SDL window units to points
    double now() const;

    SDL_Window* window_;
    SDLEventWait wait_; // before the loop, which may call wakeUp() from other threads at once
    std::optional<double> forcedScale_;
    double density_ = 1; // device pixels per SDL window unit
    WindowHost host_;
    FrameScheduler scheduler_;
    EventLoop loop_;
    std::optional<SDL_Event> waitedEvent_; // taken by the wait, handled in the next dispatch
    bool shown_ = true;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    bool firstFramePresented_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // for work posted to the main queue
};
