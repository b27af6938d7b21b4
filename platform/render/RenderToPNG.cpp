#include "platform/render/RenderToPNG.h"

#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Result<> renderToPNG(UIView& view, CGFloat scale, const std::filesystem::path& path) {
    view.layoutIfNeeded();
    // A renderer of its own, so that the window's renderer still sees every redraw request.
    if (scale <= 0) {
        scale = 1;
    }
    CGRect bounds = view.presentation().bounds;
    int width = std::max(1, int(std::ceil(bounds.size.width * scale - 1e-6)));
    int height = std::max(1, int(std::ceil(bounds.size.height * scale - 1e-6)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    Renderer::drawTree(cr, view);
    cairo_destroy(cr);
    std::string png;
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        return Failure{std::string("PNG encoding failed: ") + cairo_status_to_string(status), EIO};
    }
    return FileIO::writeFileAtomically(path, png);
}
