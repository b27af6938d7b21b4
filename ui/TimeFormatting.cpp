#include "ui/TimeFormatting.h"

#include <cmath>
#include <cstdio>

std::string formatMinutesSeconds(double seconds) {
    // Keep the conversions to integers defined whatever comes in.
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    seconds = std::fmin(seconds, 1e15);
    double minutes = std::floor(seconds / 60);
    double rest = std::floor(seconds - minutes * 60);
    if (rest < 0) { // seconds / 60 rounded up to a whole number
        minutes -= 1;
        rest += 60;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02d", static_cast<long long>(minutes),
                  static_cast<int>(rest));
    return text;
}
