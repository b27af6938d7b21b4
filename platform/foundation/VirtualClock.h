#pragma once

#include "platform/foundation/Clock.h"

#include <atomic>

// A clock for tests. Time stands still until advance() is called, or until the run loop waits
// for its next due work, which moves the clock straight to that moment.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(NSDate start = NSDate(788918400.0)); // 2026-01-01 00:00:00 UTC

    double uptime() const override;
    NSDate date() const override;
    bool waitUntil(double uptimeDeadline, int wakeFd) override;

    void advance(double seconds);

private:
    std::atomic<double> elapsed_{0};
    NSDate start_;
};
