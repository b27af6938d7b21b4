#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view UIKeyInputEscape = "UIKeyInputEscape";

// A key pressed on the keyboard. `key` is the character typed, or one of the UIKeyInput names
// for keys without one.
struct UIPress {
    std::string key;
};
