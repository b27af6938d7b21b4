#include "platform/backend/SDLEventWait.h"

#include <SDL_syswm.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <poll.h>

namespace {

int milliseconds(double seconds) {
    // Rounded up: waking a little early would only mean a second, empty wait.
    double ms = std::ceil(seconds * 1000);
    return ms > INT_MAX ? INT_MAX : int(ms);
}

} // namespace

SDLEventWait::SDLEventWait(SDL_Window* window, int wakeUpDescriptor)
    : wakeUpDescriptor_(wakeUpDescriptor) {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (driver && std::strcmp(driver, "x11") == 0 && SDL_GetWindowWMInfo(window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        ownWait_ = true;
    } else if (driver &&
               (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        ownWait_ = true; // no display: events come only from this thread
    }
    std::uint32_t event = SDL_RegisterEvents(1);
    wakeEvent_ = event == std::uint32_t(-1) ? std::uint32_t(SDL_USEREVENT) : event;
}

std::optional<SDL_Event> SDLEventWait::wait(std::optional<double> timeout) {
    return ownWait_ ? waitOnDescriptors(timeout) : waitInSDL(timeout);
}

std::optional<SDL_Event> SDLEventWait::waitOnDescriptors(std::optional<double> timeout) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pollfd descriptors[2] = {{wakeUpDescriptor_, POLLIN, 0},
                             {display_ ? ConnectionNumber(display_) : -1, POLLIN, 0}};
    for (;;) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            return event;
        }
        // Sends what SDL wrote and reads what has come; events read but not yet SDL's would
        // never show on the descriptor.
        if (display_ && XPending(display_) > 0) {
            continue;
        }
        int ms = -1;
        if (timeout) {
            double left = *timeout - std::chrono::duration<double>(Clock::now() - start).count();
            if (left <= 0) {
                return std::nullopt;
            }
            ms = milliseconds(left);
        }
        int ready = poll(descriptors, display_ ? 2 : 1, ms);
        // A signal (SDL turns SIGTERM into a quit event in the next dispatch), posted work or
        // the timeout end the wait; only the display's traffic is read here first.
        if (ready <= 0 || descriptors[0].revents != 0) {
            return std::nullopt;
        }
    }
}

std::optional<SDL_Event> SDLEventWait::waitInSDL(std::optional<double> timeout) {
    SDL_Event event;
    int received;
    if (timeout) {
        received = SDL_WaitEventTimeout(&event, milliseconds(*timeout));
    } else {
        received = SDL_WaitEvent(&event);
        if (!received) {
            SDL_Delay(10); // an error of the event queue: never spin
        }
    }
    if (!received) {
        return std::nullopt;
    }
    return event;
}

void SDLEventWait::wakeUp() {
    if (ownWait_) {
        return;
    }
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}
