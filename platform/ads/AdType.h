#pragma once

// The kinds of advertisement, combinable as a set for AdMediation::initialize.
enum class AdType : unsigned {
    none = 0,
    interstitial = 1u << 0,
};

inline constexpr AdType operator|(AdType a, AdType b) {
    return AdType(unsigned(a) | unsigned(b));
}
inline constexpr bool containsAdType(AdType set, AdType type) {
    return (unsigned(set) & unsigned(type)) != 0;
}
