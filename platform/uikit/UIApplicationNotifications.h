#pragma once

#include <string_view>

// Posted by the window back end when the window is minimised or hidden, and when it is restored
// or shown again after that.
inline constexpr std::string_view UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
