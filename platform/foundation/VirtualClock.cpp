#include "platform/foundation/VirtualClock.h"

#include <cmath>

VirtualClock::VirtualClock(NSDate start)
    : start_(start) {
}

double VirtualClock::uptime() const {
    return elapsed_.load();
}

NSDate VirtualClock::date() const {
    return start_.dateByAddingTimeInterval(elapsed_.load());
}

bool VirtualClock::waitUntil(double uptimeDeadline, int) {
    if (!std::isfinite(uptimeDeadline)) {
        return false;
    }
    if (uptimeDeadline > elapsed_.load()) {
        elapsed_.store(uptimeDeadline);
    }
    return true;
}

void VirtualClock::advance(double seconds) {
    if (seconds > 0) {
        elapsed_.store(elapsed_.load() + seconds);
    }
}
