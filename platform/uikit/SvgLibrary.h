#pragma once

#include <filesystem>

typedef struct _cairo cairo_t;
typedef struct _RsvgHandle RsvgHandle;

// The SVG renderer, loaded on first use rather than at launch: a launch whose pictures all come
// from the raster cache neither maps it nor pays for its relocations. When it cannot be loaded,
// that is reported once and SVGs simply do not open.
class SvgLibrary {
public:
    // The library, loaded now if it was not; null when it cannot be.
    static const SvgLibrary* get();

    // A parsed document at 96 dpi and its size in points (its view box when it has no size), or
    // null when the file cannot be read or has no usable size. Released with `release`.
    RsvgHandle* open(const std::filesystem::path& path, double& width, double& height) const;
    // The whole document stretched over 0,0 - width,height of `cr`'s user space.
    void render(RsvgHandle* handle, cairo_t* cr, double width, double height) const;
    void release(RsvgHandle* handle) const;

private:
    SvgLibrary() = default;
    bool load();

    void* library_ = nullptr;
    void* newFromFile_ = nullptr;
    void* setDpi_ = nullptr;
    void* intrinsicSizeInPixels_ = nullptr;
    void* intrinsicDimensions_ = nullptr;
    void* renderDocument_ = nullptr;
};
