#include "platform/backend/EventLoop.h"

#include "platform/backend/EventSource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"

EventLoop::EventLoop(EventSource& source, FrameScheduler& scheduler, NSRunLoop& runLoop,
                     Window window)
    : source_(source)
    , scheduler_(scheduler)
    , runLoop_(runLoop)
    , window_(std::move(window)) {
    runLoop_.setWakeUpHandler([&source] { source.wakeUp(); });
}

EventLoop::~EventLoop() {
    detach();
}

void EventLoop::detach() {
    runLoop_.setWakeUpHandler(nullptr);
}

void EventLoop::runIteration() {
    stopped_ = false;
    source_.dispatchEvents();
    if (stopped_) {
        return;
    }
    runLoop_.runOnce();
    if (stopped_) {
        return;
    }

    Clock& clock = Clock::shared();
    bool animating = window_.isAnimating && window_.isAnimating();
    if (scheduler_.shouldDrawFrame(clock.uptime(), animating)) {
        if (window_.drawFrame) {
            window_.drawFrame();
        }
        // After drawing: the layout pass inside it reports its changes, which this frame shows.
        scheduler_.frameDrawn(clock.uptime());
        animating = window_.isAnimating && window_.isAnimating();
    }

    source_.waitForEvents(
        scheduler_.waitTimeout(clock.uptime(), runLoop_.nextDueTime(), animating));
    ++wakeUps_;
}

void EventLoop::run() {
    do {
        runIteration();
    } while (!stopped_);
}
