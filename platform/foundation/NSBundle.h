#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The program's resources. The root is $VORED_RESOURCE_DIR when set, else the first of the
// application identity's resource folders that exists (the program names them at start-up: for an
// installed program the copy in its own prefix first, then the source tree's, then the prefix
// configured at build time).
class NSBundle {
public:
    static NSBundle& mainBundle();

    // Resolved on every call, so that tests may point $VORED_RESOURCE_DIR elsewhere.
    std::filesystem::path resourcePath() const;
    // The path of an existing file <subdirectory>/<name>.<type>, or nothing. `type` may be empty
    // when `name` already carries its extension.
    // The installed resources of a program at `executable`, `fromBinDir` away from its folder
    // (e.g. "../share/<name>"), when they exist.
    static std::optional<std::filesystem::path>
    installedResourcePath(const std::filesystem::path& executable,
                          const std::filesystem::path& fromBinDir);
    std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                         std::string_view type,
                                                         std::string_view subdirectory = {}) const;

private:
    NSBundle() = default;
};
