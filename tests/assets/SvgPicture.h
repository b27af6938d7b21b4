#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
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
    // Renders each of `layers` alone (an element "#name" with what it holds, in its place on
    // the whole picture) at `pixelsPerPoint`, loading the file once. A layer that the file
    // lacks gives a picture without pixels.
    static std::optional<std::vector<SvgPicture>>
    renderLayers(const std::filesystem::path& file, double pixelsPerPoint,
                 std::initializer_list<const char*> layers, std::string& error);

    bool hasInk() const; // some pixel not fully transparent
    // The number of colours that each fill at least `share` of the fully opaque pixels, so
    // that antialiased edges do not count as colours of their own.
    int mainColours(double share) const;
};
