#pragma once

#include <optional>
#include <string_view>

// One explanation paragraph of a sign. Texts point into the program's constant data.
struct Comment {
    std::optional<std::string_view> title;
    std::optional<std::string_view> text;

    friend bool operator==(const Comment&, const Comment&) = default;
};
