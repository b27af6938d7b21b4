#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A private temporary folder for one fuzz process, removed when it ends; in memory where it can
// be, since every input writes files.
inline const std::filesystem::path& fuzzSandbox() {
    static const std::filesystem::path path = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vored-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzSandbox(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return path;
}
