#pragma once

#include "platform/foundation/NSDate.h"

#include <memory>

// The source of time for the run loop (uptime: monotonic seconds, for timers and delayed work)
// and for dates (wall-clock time). The program uses the system clock; tests install a
// VirtualClock that only moves when told to.
class Clock {
public:
    virtual ~Clock() = default;

    virtual double uptime() const = 0;
    virtual NSDate date() const = 0;

    // Blocks until `uptimeDeadline` (infinity: no deadline) or until a byte arrives on `wakeFd`
    // (-1: none). A virtual clock does not block: it jumps to the deadline instead, and returns
    // false when there is nothing finite to jump to.
    virtual bool waitUntil(double uptimeDeadline, int wakeFd) = 0;

    // The clock that everything in the process asks. Set it only on the main thread, while no
    // timer is pending (tests do so in their fixture).
    static Clock& shared();
    static void setShared(std::shared_ptr<Clock> clock);
};
