#include "platform/foundation/NSTimer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/foundation/NSRunLoop.h"

#include <algorithm>

NSTimer::NSTimer(double interval, bool repeats, Block block)
    : interval_(std::max(interval, 0.0001))
    , repeats_(repeats)
    , block_(std::move(block)) {
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                 Block block) {
    auto timer = std::make_shared<NSTimer>(interval, repeats, std::move(block));
    NSRunLoop& loop = NSRunLoop::main();
    loop.addTimer(timer, Clock::shared().uptime() + timer->interval_);
    return timer;
}

void NSTimer::invalidate() {
    if (!valid_) {
        return;
    }
    valid_ = false;
    if (runLoop_) {
        auto alive = keepAlive(*this); // the run loop may hold the last reference
        runLoop_->removeTimer(*this);
        block_ = nullptr; // drop what the block captured, as the platform does
    }
}
