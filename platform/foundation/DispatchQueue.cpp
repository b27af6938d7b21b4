#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"

DispatchTime DispatchTime::now() {
    return DispatchTime{Clock::shared().uptime()};
}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue queue;
    return queue;
}

void DispatchQueue::async(std::function<void()> work) {
    NSRunLoop::main().perform(std::move(work));
}

void DispatchQueue::asyncAfter(DispatchTime deadline, std::function<void()> work) {
    NSRunLoop& loop = NSRunLoop::main();
    auto schedule = [&loop, deadline, work = std::move(work)]() mutable {
        auto timer =
            std::make_shared<NSTimer>(0, false, [work = std::move(work)](NSTimer&) { work(); });
        loop.addTimer(timer, deadline.uptime);
    };
    if (loop.isMainThread()) {
        schedule();
    } else {
        loop.perform(std::move(schedule));
    }
}
