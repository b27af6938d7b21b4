#pragma once

#include <source_location>
#include <string_view>

// Stops the program for a state that cannot occur: prints "Fatal error", the message and the
// source location to stderr, then aborts.
[[noreturn]] void fatalError(std::string_view message, std::string_view file, int line);
[[noreturn]] void fatalError(std::string_view message = {},
                             std::source_location where = std::source_location::current());

// Called instead of printing, before the abort. The fuzzers' handler throws, so that a fatal
// error in a file they feed is checked for its file and line rather than ending the run.
using FatalErrorHandler = void (*)(std::string_view message, std::string_view file, int line);
void setFatalErrorHandler(FatalErrorHandler handler); // null: print, then abort
