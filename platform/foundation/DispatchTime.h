#pragma once

#include <compare>

// A moment on the run loop's clock (uptime seconds), as used by DispatchQueue::asyncAfter:
// DispatchQueue::main().asyncAfter(DispatchTime::now() + 0.3, work).
struct DispatchTime {
    double uptime = 0;

    static DispatchTime now();

    friend DispatchTime operator+(DispatchTime time, double seconds) {
        return DispatchTime{time.uptime + seconds};
    }
    friend auto operator<=>(DispatchTime, DispatchTime) = default;
};
