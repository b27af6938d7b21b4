#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The program's resources. The root is $VORED_RESOURCE_DIR when set, else the first of the
// application identity's resource folders that exists (the program names them at start-up).
class NSBundle {
public:
    static NSBundle& mainBundle();

    // Resolved on every call, so that tests may point $VORED_RESOURCE_DIR elsewhere.
    std::filesystem::path resourcePath() const;
    // The path of an existing file <subdirectory>/<name>.<type>, or nothing. `type` may be empty
    // when `name` already carries its extension.
    std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                         std::string_view type,
                                                         std::string_view subdirectory = {}) const;

private:
    NSBundle() = default;
};
