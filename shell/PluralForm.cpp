#include "shell/PluralForm.h"

std::string pluralForm(std::int64_t n, std::string_view first, std::string_view second,
                       std::string_view third) {
    // Taken modulo 100 before the sign is dropped, so that the most negative value is safe.
    std::int64_t m = n % 100;
    if (m < 0) {
        m = -m;
    }
    if (m >= 11 && m <= 19) {
        return std::string(third);
    }
    std::int64_t r = m % 10;
    if (r == 1) {
        return std::string(first);
    }
    if (r >= 2 && r <= 4) {
        return std::string(second);
    }
    return std::string(third);
}
