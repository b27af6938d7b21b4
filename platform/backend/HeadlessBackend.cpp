#include "platform/backend/HeadlessBackend.h"

#include "platform/render/RenderToPNG.h"
#include "platform/uikit/UIWindow.h"

#include <cairo.h>

HeadlessBackend::HeadlessBackend(const WindowConfiguration& configuration)
    : host_(configuration) {
}

HeadlessBackend::~HeadlessBackend() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

cairo_surface_t* HeadlessBackend::drawFrame() {
    int width = host_.pixelWidth();
    int height = host_.pixelHeight();
    if (!surface_ || cairo_image_surface_get_width(surface_) != width ||
        cairo_image_surface_get_height(surface_) != height) {
        if (surface_) {
            cairo_surface_destroy(surface_);
        }
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    host_.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    return surface_;
}

Result<> HeadlessBackend::writePNG(const std::filesystem::path& path) {
    host_.layoutIfNeeded();
    return renderToPNG(*host_.window(), host_.scale(), path);
}
