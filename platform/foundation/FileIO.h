#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

// File helpers for small files that are read and written whole.
class FileIO {
public:
    // The whole file. Fails with ENOENT when there is no such file.
    static Result<std::string> readFile(const std::filesystem::path& path);

    // Creates the parent folder when missing, writes a temporary file beside the target,
    // flushes it to disk and renames it over the target: readers see the old contents or the
    // new, never a mix, whatever happens midway.
    static Result<> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
};
