#pragma once

#include "platform/foundation/VirtualClock.h"

#include <memory>

// Installs a fresh VirtualClock as the shared clock and clears the main run loop's timers and
// queued work, both on creation and on destruction (the system clock comes back).
class VirtualTime {
public:
    VirtualTime();
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    VirtualClock& clock() { return *clock_; }
    // Plays out `seconds` on the main run loop: everything that falls due runs, in order.
    void advance(double seconds);

private:
    std::shared_ptr<VirtualClock> clock_;
};
