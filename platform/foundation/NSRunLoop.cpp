#include "platform/foundation/NSRunLoop.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSTimer.h"

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

NSRunLoop& NSRunLoop::main() {
    // Never destroyed: timers and observers may still refer to it while statics go away.
    static NSRunLoop* loop = new NSRunLoop();
    return *loop;
}

NSRunLoop::NSRunLoop()
    : mainThread_(std::this_thread::get_id()) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        fatalError("cannot create the run loop's wake-up pipe");
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
}

NSRunLoop::~NSRunLoop() {
    reset();
    close(wakeRead_);
    close(wakeWrite_);
}

void NSRunLoop::drainWakePipe() {
    char buffer[64];
    while (read(wakeRead_, buffer, sizeof buffer) > 0) {
    }
}

bool NSRunLoop::runOnce() {
    bool ran = false;
    if (wakePending_.exchange(false)) {
        drainWakePipe();
    }

    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& item : work) {
        item();
        ran = true;
    }

    // Only what is due at the start of the firing pass runs in this turn, so a timer that
    // schedules more work cannot keep the turn going.
    const double now = Clock::shared().uptime();
    std::vector<std::shared_ptr<NSTimer>> due;
    for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= now; ++it) {
        due.push_back(it->second);
    }
    for (auto& timer : due) {
        if (!timer->valid_ || timer->due_ > now) {
            continue; // invalidated by an earlier timer of this turn
        }
        timers_.erase({timer->due_, timer->sequence_});
        if (timer->repeats_) {
            double missed = std::floor((now - timer->due_) / timer->interval_);
            addTimer(timer, timer->due_ + (missed + 1) * timer->interval_);
        }
        if (timer->block_) {
            auto block = timer->block_; // the block may invalidate its own timer
            block(*timer);
        }
        if (!timer->repeats_) {
            timer->valid_ = false;
            timer->runLoop_ = nullptr;
            timer->block_ = nullptr;
        }
        ran = true;
    }

    auto observers = turnEndObservers_;
    for (auto& [token, observer] : observers) {
        observer();
    }
    // One-shot work may queue more (a save caused by layout); run that too, in this turn.
    while (!turnEndWork_.empty()) {
        auto pending = std::move(turnEndWork_);
        turnEndWork_.clear();
        for (auto& item : pending) {
            item();
        }
    }
    return ran;
}

void NSRunLoop::runUntil(double uptimeDeadline) {
    stopRequested_ = false;
    Clock& clock = Clock::shared();
    for (;;) {
        runOnce();
        if (stopRequested_) {
            break;
        }
        double now = clock.uptime();
        auto next = nextDueTime();
        if (now >= uptimeDeadline && (!next || *next > now)) {
            break;
        }
        double target = std::min(next.value_or(INFINITY), uptimeDeadline);
        if (!clock.waitUntil(target, wakeRead_)) {
            break;
        }
    }
}

void NSRunLoop::runFor(double seconds) {
    runUntil(Clock::shared().uptime() + seconds);
}

void NSRunLoop::runUntilIdle() {
    stopRequested_ = false;
    do {
        runOnce();
        if (stopRequested_) {
            break;
        }
        auto next = nextDueTime();
        if (!next || *next > Clock::shared().uptime()) {
            break;
        }
    } while (true);
}

void NSRunLoop::run() {
    stopRequested_ = false;
    Clock& clock = Clock::shared();
    while (!stopRequested_) {
        runOnce();
        if (stopRequested_) {
            break;
        }
        if (!clock.waitUntil(nextDueTime().value_or(INFINITY), wakeRead_)) {
            break; // a virtual clock with nothing left to do
        }
    }
}

void NSRunLoop::stop() {
    stopRequested_ = true;
    [[maybe_unused]] auto written = write(wakeWrite_, "s", 1);
    wakePending_ = true; // after the write, so a turn that sees the flag finds the byte
}

std::optional<double> NSRunLoop::nextDueTime() const {
    {
        std::lock_guard lock(queueMutex_);
        if (!queue_.empty()) {
            return Clock::shared().uptime();
        }
    }
    if (!turnEndWork_.empty()) {
        return Clock::shared().uptime();
    }
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_.begin()->first.first;
}

void NSRunLoop::perform(std::function<void()> work) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(work));
    }
    [[maybe_unused]] auto written = write(wakeWrite_, "w", 1); // a full pipe is awake already
    wakePending_ = true;
    // Called under its own lock, so that a back end tearing down its window can first be sure
    // that no other thread is still waking it.
    std::lock_guard lock(wakeUpHandlerMutex_);
    if (wakeUpHandler_) {
        wakeUpHandler_();
    }
}

void NSRunLoop::setWakeUpHandler(std::function<void()> handler) {
    std::lock_guard lock(wakeUpHandlerMutex_);
    wakeUpHandler_ = std::move(handler);
}

std::uint64_t NSRunLoop::addTurnEndObserver(std::function<void()> observer) {
    std::uint64_t token = nextObserverToken_++;
    turnEndObservers_.emplace_back(token, std::move(observer));
    return token;
}

void NSRunLoop::removeTurnEndObserver(std::uint64_t token) {
    std::erase_if(turnEndObservers_, [token](const auto& entry) { return entry.first == token; });
}

void NSRunLoop::performAtTurnEnd(std::function<void()> work) {
    turnEndWork_.push_back(std::move(work));
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer, double due) {
    timer->due_ = due;
    timer->sequence_ = nextSequence_++;
    timer->runLoop_ = this;
    timers_.emplace(TimerKey{due, timer->sequence_}, timer);
}

void NSRunLoop::removeTimer(NSTimer& timer) {
    timers_.erase({timer.due_, timer.sequence_});
    timer.runLoop_ = nullptr;
}

void NSRunLoop::reset() {
    auto timers = std::move(timers_);
    timers_.clear();
    for (auto& [key, timer] : timers) {
        timer->valid_ = false;
        timer->runLoop_ = nullptr;
        timer->block_ = nullptr;
    }
    std::lock_guard lock(queueMutex_);
    queue_.clear();
}
