#pragma once

#include "platform/backend/FrameScheduler.h"

#include <cstdint>
#include <functional>

class EventSource;
class NSRunLoop;

// The frame loop of a window: take events, run one turn of the run loop (timers, main-queue
// work, end-of-turn work), draw a frame when one is due, then sleep until the next event, the
// run loop's next due work or the next animation frame. With nothing due it sleeps until an
// event comes, so an idle program uses no CPU.
class EventLoop {
public:
    struct Window {
        std::function<bool()> isAnimating; // animations want frames
        std::function<void()> drawFrame;   // lay out, draw and present
    };

    // Installs itself as the run loop's wake-up handler, so that main-queue work posted from
    // other threads ends the wait.
    EventLoop(EventSource& source, FrameScheduler& scheduler, NSRunLoop& runLoop, Window window);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // One pass, ending with the wait. stop() during it (a quit event, or from the wait) ends it
    // early and holds until the next pass.
    void runIteration();
    // Passes until stop().
    void run();
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // Stops the run loop's wake-ups reaching the event source; when it returns, no other thread
    // is inside the source's wakeUp() or will enter it. A back end calls it before it takes its
    // window down.
    void detach();

    // How often the wait has returned: the measure of an idle program's work.
    std::uint64_t wakeUps() const { return wakeUps_; }

private:
    EventSource& source_;
    FrameScheduler& scheduler_;
    NSRunLoop& runLoop_;
    Window window_;
    bool stopped_ = false;
    std::uint64_t wakeUps_ = 0;
};
