#pragma once

#include <cstdint>
#include <string_view>

// A sign category: the first number of a sign's identifier and its fixed title.
struct Topic {
    std::int64_t index = 0;
    std::string_view title;

    friend bool operator==(const Topic&, const Topic&) = default;
};
