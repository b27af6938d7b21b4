#pragma once

#include <source_location>
#include <string_view>

// Stops the program for a state that cannot occur: prints "Fatal error", the message and the
// source location to stderr, then aborts.
[[noreturn]] void fatalError(std::string_view message, std::string_view file, int line);
[[noreturn]] void fatalError(std::string_view message = {},
                             std::source_location where = std::source_location::current());
