#pragma once

#include <cstddef>
#include <limits>

using NSUInteger = std::size_t;
inline constexpr NSUInteger NSNotFound = std::numeric_limits<NSUInteger>::max();

// A span of a string, counted in UTF-16 code units as the platform's strings count them.
struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;
    bool operator==(const NSRange&) const = default;
};

inline constexpr NSRange NSMakeRange(NSUInteger location, NSUInteger length) {
    return {location, length};
}
inline constexpr NSUInteger NSMaxRange(NSRange range) {
    return range.location + range.length;
}
