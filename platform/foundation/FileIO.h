#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The outcome of a file operation. Callers must look at it.
class [[nodiscard]] IOResult {
public:
    static IOResult success() { return IOResult(0, {}); }
    static IOResult failure(int error, std::string message) {
        return IOResult(error, std::move(message));
    }

    bool ok() const { return error_ == 0; }
    explicit operator bool() const { return ok(); }
    int error() const { return error_; } // errno value; 0 on success
    const std::string& message() const { return message_; }

private:
    IOResult(int error, std::string message)
        : error_(error)
        , message_(std::move(message)) {}

    int error_;
    std::string message_;
};

// File helpers for small files that are read and written whole.
class FileIO {
public:
    // Reads the whole file into `contents`. ENOENT when there is no such file.
    static IOResult readFile(const std::filesystem::path& path, std::string& contents);

    // Creates the parent folder when missing, writes a temporary file beside the target
    // ("<name>.tmp-XXXXXX", locked while it is written), flushes it to disk and renames it over
    // the target: readers see the old contents or the new, never a mix, whatever happens midway.
    static IOResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

    // Removes the temporary files of `path` that a killed writer left: "<name>.tmp-XXXXXX" regular
    // files that no live writer holds locked. Nothing else is touched. Returns how many went.
    static int removeAbandonedTemporaries(const std::filesystem::path& path);
};
