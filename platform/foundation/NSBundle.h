#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The program's resources. The root is $VORED_RESOURCE_DIR when set; else, for an installed
// program, the copy in its own prefix (<prefix>/share/vored beside <prefix>/bin); else the source
// tree's resources folder when it exists (a build tree); else the prefix configured at build time.
class NSBundle {
public:
    static NSBundle& mainBundle();

    // Resolved on every call, so that tests may point $VORED_RESOURCE_DIR elsewhere.
    std::filesystem::path resourcePath() const;
    // The path of an existing file <subdirectory>/<name>.<type>, or nothing. `type` may be empty
    // when `name` already carries its extension.
    // The installed resources that belong to a program at `executable`, when they exist.
    static std::optional<std::filesystem::path>
    installedResourcePath(const std::filesystem::path& executable);
    std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                         std::string_view type,
                                                         std::string_view subdirectory = {}) const;

private:
    NSBundle() = default;
};
