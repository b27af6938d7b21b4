#pragma once

#include "platform/foundation/Clock.h"

// The real clock: CLOCK_MONOTONIC for uptime, CLOCK_REALTIME for dates.
class SystemClock final : public Clock {
public:
    double uptime() const override;
    NSDate date() const override;
    bool waitUntil(double uptimeDeadline, int wakeFd) override;
};
