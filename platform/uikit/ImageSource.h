#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/RasterDiskCache.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

// The decoded picture behind one or more UIImages (an image and its copies in other rendering
// modes share it), with its rasters at the pixel sizes it was last drawn at.
class ImageSource {
public:
    // SVG through librsvg, PNG through Cairo; null when the file cannot be read or decoded. An
    // SVG whose size and rasters are on disk (RasterDiskCache) is parsed only when a raster it
    // needs is not there.
    static std::shared_ptr<ImageSource> load(const std::filesystem::path& path);
    ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    // In points: an SVG's width and height (its view box when it has none); a PNG's pixels.
    CGSize size() const { return size_; }

    // Draws the whole picture stretched over `rect` (user space of `cr`). With a tint the
    // picture is a mask: its alpha, filled with the tint.
    void draw(cairo_t* cr, CGRect rect, const double* tintRGBA) const;

    // Whether the SVG has been parsed (a PNG never is).
    bool hasParsedDocument() const { return svg_ != nullptr; }

    std::size_t cachedRasterCount() const { return rasters_.size(); }
    // Bytes of the rasters it keeps, and of a PNG's decoded pixels.
    std::size_t cachedRasterBytes() const;

private:
    struct Raster {
        int width;
        int height;
        cairo_surface_t* surface;
    };
    static constexpr std::size_t kMaxRasters = 3;

    ImageSource() = default;
    cairo_surface_t* raster(int pixelWidth, int pixelHeight) const;
    RsvgHandle* document() const;
    void renderSVG(cairo_t* cr, CGSize target) const;

    std::filesystem::path path_;
    mutable std::optional<RasterDiskCache::Key> diskKey_; // none: not stored on disk
    mutable RsvgHandle* svg_ = nullptr;
    mutable bool unreadable_ = false;
    cairo_surface_t* bitmap_ = nullptr;
    CGSize size_;
    mutable std::vector<Raster> rasters_; // most recently used first
};
