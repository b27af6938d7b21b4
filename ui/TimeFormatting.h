#pragma once

#include <string>

// "mm:ss" for a number of seconds, fractions dropped: 9.99 gives "00:09", 6000 gives "100:00".
// Negative and non-finite values give "00:00".
std::string formatMinutesSeconds(double seconds);
