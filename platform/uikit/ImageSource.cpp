#include "platform/uikit/ImageSource.h"

#include "platform/uikit/SvgLibrary.h"

#include <cairo.h>

#include <cmath>

namespace {

void paintSurface(cairo_t* cr, cairo_surface_t* surface, const double* tint) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (tint) {
        cairo_set_source_rgba(cr, tint[0], tint[1], tint[2], tint[3]);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pattern);
}

// The parsed document and its size in points, or null.
RsvgHandle* openSVG(const std::filesystem::path& path, CGSize& size) {
    const SvgLibrary* library = SvgLibrary::get();
    double width = 0;
    double height = 0;
    RsvgHandle* handle = library ? library->open(path, width, height) : nullptr;
    if (handle) {
        size = {width, height};
    }
    return handle;
}

} // namespace

std::shared_ptr<ImageSource> ImageSource::load(const std::filesystem::path& path) {
    std::shared_ptr<ImageSource> source(new ImageSource());
    if (path.extension() == ".png") {
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        source->bitmap_ = surface;
        source->size_ = {CGFloat(cairo_image_surface_get_width(surface)),
                         CGFloat(cairo_image_surface_get_height(surface))};
        return source;
    }

    source->path_ = path;
    source->diskKey_ = RasterDiskCache::keyFor(path);
    if (source->diskKey_) {
        if (auto size = RasterDiskCache::intrinsicSize(*source->diskKey_)) {
            source->size_ = *size;
            return source;
        }
    }
    source->svg_ = openSVG(path, source->size_);
    if (!source->svg_) {
        return nullptr;
    }
    if (source->diskKey_ && RasterDiskCache::keyFor(path) == source->diskKey_) {
        RasterDiskCache::storeIntrinsicSize(*source->diskKey_, source->size_);
    } else {
        // Changed while being read: not to be stored as the version it was.
        source->diskKey_.reset();
    }
    return source;
}

RsvgHandle* ImageSource::document() const {
    if (svg_ || unreadable_) {
        return svg_;
    }
    CGSize size; // the stored one stands: it is what the views laid out with
    svg_ = openSVG(path_, size);
    if (!svg_) {
        // Gone or broken since its size was stored: nothing to draw, nothing to store.
        unreadable_ = true;
        diskKey_.reset();
        return nullptr;
    }
    if (diskKey_ && RasterDiskCache::keyFor(path_) != diskKey_) {
        diskKey_.reset();
    }
    return svg_;
}

ImageSource::~ImageSource() {
    for (const Raster& raster : rasters_) {
        cairo_surface_destroy(raster.surface);
    }
    if (bitmap_) {
        cairo_surface_destroy(bitmap_);
    }
    if (svg_) {
        SvgLibrary::get()->release(svg_);
    }
}

std::size_t ImageSource::cachedRasterBytes() const {
    std::size_t bytes = 0;
    for (const Raster& raster : rasters_) {
        bytes += std::size_t(cairo_image_surface_get_stride(raster.surface)) *
                 std::size_t(raster.height);
    }
    if (bitmap_) {
        bytes += std::size_t(cairo_image_surface_get_stride(bitmap_)) *
                 std::size_t(cairo_image_surface_get_height(bitmap_));
    }
    return bytes;
}

void ImageSource::renderSVG(cairo_t* cr, CGSize target) const {
    // Stretched like a bitmap (scale-to-fill stretches); fitting is the image view's job.
    RsvgHandle* svg = document();
    if (!svg) {
        return;
    }
    cairo_save(cr);
    cairo_scale(cr, target.width / size_.width, target.height / size_.height);
    SvgLibrary::get()->render(svg, cr, size_.width, size_.height);
    cairo_restore(cr);
}

cairo_surface_t* ImageSource::raster(int pixelWidth, int pixelHeight) const {
    for (std::size_t i = 0; i < rasters_.size(); ++i) {
        if (rasters_[i].width == pixelWidth && rasters_[i].height == pixelHeight) {
            Raster hit = rasters_[i];
            rasters_.erase(rasters_.begin() + std::ptrdiff_t(i));
            rasters_.insert(rasters_.begin(), hit);
            return hit.surface;
        }
    }
    cairo_surface_t* surface =
        diskKey_ ? RasterDiskCache::raster(*diskKey_, pixelWidth, pixelHeight) : nullptr;
    if (!surface) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
        cairo_t* cr = cairo_create(surface);
        renderSVG(cr, {CGFloat(pixelWidth), CGFloat(pixelHeight)});
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (diskKey_) {
            RasterDiskCache::storeRaster(*diskKey_, surface);
        }
    }
    rasters_.insert(rasters_.begin(), {pixelWidth, pixelHeight, surface});
    if (rasters_.size() > kMaxRasters) {
        cairo_surface_destroy(rasters_.back().surface);
        rasters_.pop_back();
    }
    return surface;
}

void ImageSource::draw(cairo_t* cr, CGRect rect, const double* tint) const {
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    if (bitmap_) {
        cairo_scale(cr, rect.size.width / size_.width, rect.size.height / size_.height);
        paintSurface(cr, bitmap_, tint);
        cairo_restore(cr);
        return;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double deviceWidth = rect.size.width;
    double deviceHeight = rect.size.height;
    cairo_user_to_device_distance(cr, &deviceWidth, &deviceHeight);
    bool axisAligned = matrix.xy == 0 && matrix.yx == 0;
    int pixelWidth = int(std::lround(std::fabs(deviceWidth)));
    int pixelHeight = int(std::lround(std::fabs(deviceHeight)));
    if (axisAligned && pixelWidth > 0 && pixelHeight > 0 && pixelWidth <= 8192 &&
        pixelHeight <= 8192) {
        // A raster at exactly the device size: drawn 1:1, and reused while the size holds.
        cairo_scale(cr, rect.size.width / pixelWidth, rect.size.height / pixelHeight);
        paintSurface(cr, raster(pixelWidth, pixelHeight), tint);
    } else if (tint) {
        // Rotated or huge: straight from the vectors.
        cairo_push_group(cr);
        renderSVG(cr, rect.size);
        cairo_pattern_t* group = cairo_pop_group(cr);
        cairo_set_source_rgba(cr, tint[0], tint[1], tint[2], tint[3]);
        cairo_mask(cr, group);
        cairo_pattern_destroy(group);
    } else {
        renderSVG(cr, rect.size);
    }
    cairo_restore(cr);
}
