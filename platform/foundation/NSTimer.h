#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class NSRunLoop;

// A timer on the main run loop. The run loop keeps a scheduled timer alive until it is
// invalidated or, for a one-shot timer, until it has fired.
class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    using Block = std::function<void(NSTimer&)>;

    // Schedules on the main run loop; the first firing is `interval` seconds from now. Intervals
    // below 0.1 ms are raised to 0.1 ms. A repeating timer that falls behind skips the firings it
    // missed rather than running them in a burst.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                   Block block);

    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }
    double fireTime() const { return due_; } // in the clock's uptime seconds

    NSTimer(double interval, bool repeats, Block block); // use the factory

private:
    friend class NSRunLoop;

    double interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    double due_ = 0;
    std::uint64_t sequence_ = 0;
    NSRunLoop* runLoop_ = nullptr;
};
