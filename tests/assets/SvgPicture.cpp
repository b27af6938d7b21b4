#include "SvgPicture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct GObjectDeleter {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string takeMessage(GError* error, const char* fallback) {
    std::string message = error ? error->message : fallback;
    g_clear_error(&error);
    return message;
}

using Handle = std::unique_ptr<RsvgHandle, GObjectDeleter>;

Handle load(const std::filesystem::path& file, double& width, double& height, std::string& error) {
    GError* gerror = nullptr;
    Handle handle(rsvg_handle_new_from_file(file.c_str(), &gerror));
    if (!handle) {
        error = takeMessage(gerror, "cannot be loaded");
        return nullptr;
    }
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 ||
        height <= 0) {
        error = "has no intrinsic size";
        return nullptr;
    }
    return handle;
}

// Draws the whole picture, or only `layer`, at `scale` pixels per point.
std::optional<SvgPicture> draw(RsvgHandle* handle, double width, double height, double scale,
                               const char* layer, std::string& error) {
    SvgPicture picture;
    picture.intrinsicWidth = width;
    picture.intrinsicHeight = height;
    picture.pixelWidth = static_cast<int>(std::ceil(width * scale));
    picture.pixelHeight = static_cast<int>(std::ceil(height * scale));

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.pixelWidth, picture.pixelHeight));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, width * scale, height * scale};
    GError* gerror = nullptr;
    const bool drawn = layer ? rsvg_handle_render_layer(handle, cr.get(), layer, &viewport, &gerror)
                             : rsvg_handle_render_document(handle, cr.get(), &viewport, &gerror);
    if (!drawn) {
        error = takeMessage(gerror, "does not render");
        return std::nullopt;
    }
    cairo_surface_flush(surface.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_status(cr.get()));
        return std::nullopt;
    }

    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    picture.pixels.reserve(static_cast<std::size_t>(picture.pixelWidth) *
                           static_cast<std::size_t>(picture.pixelHeight));
    for (int y = 0; y < picture.pixelHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        picture.pixels.insert(picture.pixels.end(), row, row + picture.pixelWidth);
    }
    return picture;
}

} // namespace

std::optional<SvgPicture> SvgPicture::render(const std::filesystem::path& file, int width,
                                             std::string& error) {
    double w = 0;
    double h = 0;
    const Handle handle = load(file, w, h, error);
    if (!handle) {
        return std::nullopt;
    }
    return draw(handle.get(), w, h, width > 0 ? width / w : 1.0, nullptr, error);
}

std::optional<std::vector<SvgPicture>>
SvgPicture::renderLayers(const std::filesystem::path& file, double pixelsPerPoint,
                         std::initializer_list<const char*> layers, std::string& error) {
    double w = 0;
    double h = 0;
    const Handle handle = load(file, w, h, error);
    if (!handle) {
        return std::nullopt;
    }
    std::vector<SvgPicture> pictures;
    for (const char* layer : layers) {
        if (!rsvg_handle_has_sub(handle.get(), layer)) {
            pictures.emplace_back(); // no such layer: no pixels
            continue;
        }
        auto picture = draw(handle.get(), w, h, pixelsPerPoint, layer, error);
        if (!picture) {
            return std::nullopt;
        }
        pictures.push_back(std::move(*picture));
    }
    return pictures;
}

bool SvgPicture::hasInk() const {
    for (const std::uint32_t pixel : pixels) {
        if ((pixel >> 24) != 0) {
            return true;
        }
    }
    return false;
}

int SvgPicture::mainColours(double share) const {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t opaque = 0;
    for (const std::uint32_t pixel : pixels) {
        if ((pixel >> 24) == 0xff) {
            ++counts[pixel];
            ++opaque;
        }
    }
    int colours = 0;
    for (const auto& [colour, count] : counts) {
        if (static_cast<double>(count) >= share * static_cast<double>(opaque)) {
            ++colours;
        }
    }
    return colours;
}
