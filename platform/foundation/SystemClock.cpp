#include "platform/foundation/SystemClock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <poll.h>

namespace {

double seconds(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace

double SystemClock::uptime() const {
    return seconds(CLOCK_MONOTONIC);
}

NSDate SystemClock::date() const {
    return NSDate::dateWithTimeIntervalSince1970(seconds(CLOCK_REALTIME));
}

bool SystemClock::waitUntil(double uptimeDeadline, int wakeFd) {
    pollfd fd{wakeFd, POLLIN, 0};
    for (;;) {
        int timeoutMs = -1;
        if (std::isfinite(uptimeDeadline)) {
            double left = uptimeDeadline - uptime();
            if (left <= 0) {
                return true;
            }
            // Round up so that we never wake just before the deadline and spin.
            timeoutMs = static_cast<int>(std::min(std::ceil(left * 1000.0), 86400000.0));
        } else if (wakeFd < 0) {
            return false;
        }
        int ready = poll(&fd, wakeFd < 0 ? 0 : 1, timeoutMs);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true;
        }
    }
}
