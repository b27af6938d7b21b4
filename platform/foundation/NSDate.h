#pragma once

#include <compare>

// A moment in time, held as seconds since the reference date 2001-01-01 00:00:00 UTC.
// A plain value: copy it freely.
class NSDate {
public:
    constexpr NSDate() = default; // the reference date itself
    constexpr explicit NSDate(double secondsSinceReferenceDate)
        : seconds_(secondsSinceReferenceDate) {}

    // The wall-clock time of the shared clock (a virtual clock under test).
    static NSDate now();
    static constexpr NSDate dateWithTimeIntervalSinceReferenceDate(double seconds) {
        return NSDate(seconds);
    }
    static constexpr NSDate dateWithTimeIntervalSince1970(double seconds) {
        return NSDate(seconds - timeIntervalBetween1970AndReferenceDate);
    }
    // 0001-01-01 and 4001-01-01, both 00:00:00 UTC in the proleptic Gregorian calendar.
    static constexpr NSDate distantPast() { return NSDate(-63113904000.0); }
    static constexpr NSDate distantFuture() { return NSDate(63113904000.0); }

    constexpr double timeIntervalSinceReferenceDate() const { return seconds_; }
    constexpr double timeIntervalSince1970() const {
        return seconds_ + timeIntervalBetween1970AndReferenceDate;
    }
    constexpr double timeIntervalSinceDate(NSDate other) const { return seconds_ - other.seconds_; }
    double timeIntervalSinceNow() const;
    constexpr NSDate dateByAddingTimeInterval(double seconds) const {
        return NSDate(seconds_ + seconds);
    }

    friend constexpr bool operator==(NSDate, NSDate) = default;
    friend constexpr auto operator<=>(NSDate, NSDate) = default;

    static constexpr double timeIntervalBetween1970AndReferenceDate = 978307200.0;

private:
    double seconds_ = 0;
};
