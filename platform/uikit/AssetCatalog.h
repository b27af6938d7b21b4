#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Where the asset catalogue's files are: <resources>/Assets/ with pictures at the top,
// Symbols/<name>.svg and Colors/<name>.xml. Names come from code and interface files; a name
// that could leave its folder (a separator, a leading dot) finds nothing.
class AssetCatalog {
public:
    // The catalogue folder: the main bundle's resources when they exist, else
    // $VORED_RESOURCE_DIR's.
    static std::filesystem::path directory();

    // <name>.svg, else <name>.png.
    static std::optional<std::filesystem::path> imagePath(std::string_view name);
    static std::optional<std::filesystem::path> symbolPath(std::string_view name);
    static std::optional<std::filesystem::path> colorPath(std::string_view name);

    static bool isSafeName(std::string_view name);
};
