#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken promise of the code under test: printed, then abort() so that libFuzzer keeps the
// input as a crash.
#define FUZZ_CHECK(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s: %s\n", #condition,                        \
                         std::string(message).c_str());                                            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline std::string_view fuzzBytes(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
