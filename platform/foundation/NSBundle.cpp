#include "platform/foundation/NSBundle.h"

#include "platform/foundation/ApplicationIdentity.h"

#include <cstdlib>
#include <string>

NSBundle& NSBundle::mainBundle() {
    static NSBundle bundle;
    return bundle;
}

std::optional<std::filesystem::path>
NSBundle::installedResourcePath(const std::filesystem::path& executable,
                                const std::filesystem::path& fromBinDir) {
    if (executable.empty() || !executable.has_parent_path()) {
        return std::nullopt;
    }
    auto folder = (executable.parent_path() / fromBinDir).lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path NSBundle::resourcePath() const {
    if (const char* folder = std::getenv("VORED_RESOURCE_DIR"); folder && *folder) {
        return folder;
    }
    const auto& folders = ApplicationIdentity::current().resourceFolders;
    for (const auto& folder : folders) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) {
            return folder;
        }
    }
    return folders.empty() ? std::filesystem::path() : folders.back();
}

std::optional<std::filesystem::path>
NSBundle::pathForResource(std::string_view name, std::string_view type,
                          std::string_view subdirectory) const {
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    // A name that climbs out of the resources is not a resource.
    std::filesystem::path relative = std::filesystem::path(subdirectory) / file;
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    if (file.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    std::filesystem::path path = resourcePath() / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    return path;
}
