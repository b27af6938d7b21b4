#include "platform/uikit/layout/Strength.h"

#include <algorithm>
#include <cmath>

namespace layout::strength {

double create(double a, double b, double c, double w) {
    double result = 0.0;
    result += std::clamp(a * w, 0.0, 1000.0) * 1000000.0;
    result += std::clamp(b * w, 0.0, 1000.0) * 1000.0;
    result += std::clamp(c * w, 0.0, 1000.0);
    return result;
}

double clip(double value) {
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::clamp(value, 0.0, required);
}

double fromPriority(double priority) {
    if (std::isnan(priority)) {
        return 0.0;
    }
    if (priority >= 1000.0) {
        return required;
    }
    // 10^(p/125): 250 -> 100, 375 -> medium, 750 -> strong, 999 -> about 1e8.
    return std::pow(10.0, std::max(priority, 0.0) / 125.0);
}

} // namespace layout::strength
