#pragma once

#include "platform/backend/WindowHost.h"

#include <cairo.h>

// The pixels of a window, drawn as the SDL window draws each frame: the whole window, laid out,
// onto an image of its size in device pixels.
class WindowCanvas {
public:
    explicit WindowCanvas(WindowHost& host)
        : host_(host)
        , surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, host.pixelWidth(),
                                              host.pixelHeight())) {}
    ~WindowCanvas() { cairo_surface_destroy(surface_); }
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    void draw() {
        cairo_t* cr = cairo_create(surface_);
        host_.draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }

private:
    WindowHost& host_;
    cairo_surface_t* surface_;
};
