#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Russian plural form that goes with n: the first for 1, 21, 101; the second for 2 to 4,
// 22, 102; the third for 0, 5 to 20, 25, 111 to 114.
std::string pluralForm(std::int64_t n, std::string_view first, std::string_view second,
                       std::string_view third);
