#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// An SVG file rendered with librsvg into premultiplied ARGB pixels, for checks of the pictures.
struct SvgPicture {
    double intrinsicWidth = 0; // points, from the file's own size
    double intrinsicHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<std::uint32_t> pixels; // row-major, pixelWidth * pixelHeight

    // Loads the file and renders it `width` pixels wide (0: at its intrinsic size). The error
    // text says why it failed.
    static std::optional<SvgPicture> render(const std::filesystem::path& file, int width,
                                            std::string& error);
    // Renders only the element with the id `layer` ("#name") and what it holds, in its place
    // on the whole picture, at `pixelsPerPoint`. No value when the file has no such element.
    static std::optional<SvgPicture> renderLayer(const std::filesystem::path& file,
                                                 double pixelsPerPoint, const char* layer,
                                                 std::string& error);

    bool hasInk() const; // some pixel not fully transparent
    // The number of colours that each fill at least `share` of the fully opaque pixels, so
    // that antialiased edges do not count as colours of their own.
    int mainColours(double share) const;
};
