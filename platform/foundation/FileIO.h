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

    // Creates the parent folder when missing, writes a temporary file beside the target
    // ("<name>.tmp-XXXXXX", locked while it is written), flushes it to disk and renames it over
    // the target: readers see the old contents or the new, never a mix, whatever happens midway.
    static Result<> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

    // Removes the temporary files of `path` that a killed writer left: "<name>.tmp-XXXXXX" regular
    // files that no live writer holds locked. Nothing else is touched. Returns how many went.
    static int removeAbandonedTemporaries(const std::filesystem::path& path);
};
