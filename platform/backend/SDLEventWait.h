#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

struct _XDisplay;

// How the window's thread sleeps until SDL has an event, the run loop has work or a timeout
// passes.
//
// On X11 (and SDL's display-less drivers) it polls the display connection together with the run
// loop's wake-up descriptor, so work posted from other threads wakes it without any call into
// SDL there. SDL's own wake-up from another thread is an X event sent on a second connection to
// the window; when the window is destroyed at the same moment, the X server may take the two
// connections' requests in either order and answer the late one with a BadWindow error, which
// ends the program as it closes. Other display servers keep SDL's own wait and wake-up.
class SDLEventWait {
public:
    // `window` must outlive this object; `wakeUpDescriptor` is the run loop's.
    SDLEventWait(SDL_Window* window, int wakeUpDescriptor);

    // The first event to come, or nothing when the timeout passed (empty: no limit), work was
    // posted to the run loop or a signal arrived.
    std::optional<SDL_Event> wait(std::optional<double> timeout);

    // Ends SDL's own wait; any thread. The descriptor wait needs none: the run loop's descriptor
    // wakes it.
    void wakeUp();

private:
    std::optional<SDL_Event> waitOnDescriptors(std::optional<double> timeout);
    std::optional<SDL_Event> waitInSDL(std::optional<double> timeout);

    bool ownWait_ = false;
    _XDisplay* display_ = nullptr; // X11 only
    int wakeUpDescriptor_;
    std::uint32_t wakeEvent_;
};
