#include "platform/uikit/AssetCatalog.h"

#include "platform/foundation/NSBundle.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> existingFile(const fs::path& folder, std::string_view name,
                                     std::string_view extension) {
    if (!AssetCatalog::isSafeName(name)) {
        return std::nullopt;
    }
    fs::path path = folder / (std::string(name) + std::string(extension));
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        return path;
    }
    return std::nullopt;
}

} // namespace

fs::path AssetCatalog::directory() {
    std::error_code error;
    fs::path bundled = NSBundle::mainBundle().resourcePath() / "Assets";
    if (fs::is_directory(bundled, error)) {
        return bundled;
    }
    if (const char* dir = std::getenv("VORED_RESOURCE_DIR"); dir && *dir) {
        return fs::path(dir) / "Assets";
    }
    return bundled;
}

std::optional<fs::path> AssetCatalog::imagePath(std::string_view name) {
    fs::path folder = directory();
    if (auto svg = existingFile(folder, name, ".svg")) {
        return svg;
    }
    return existingFile(folder, name, ".png");
}

std::optional<fs::path> AssetCatalog::symbolPath(std::string_view name) {
    return existingFile(directory() / "Symbols", name, ".svg");
}

std::optional<fs::path> AssetCatalog::colorPath(std::string_view name) {
    return existingFile(directory() / "Colors", name, ".xml");
}

bool AssetCatalog::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return true;
}
