#pragma once

#include "platform/backend/WindowHost.h"
#include "platform/foundation/FileIO.h"

#include <filesystem>

typedef struct _cairo_surface cairo_surface_t;

// A window without a screen: the same views, layout, touches and drawing as the SDL window,
// with frames drawn into memory on request. Time is whatever the shared clock says; tests
// install a virtual one.
class HeadlessBackend {
public:
    explicit HeadlessBackend(const WindowConfiguration& configuration = {});
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    WindowHost& host() { return host_; }
    const WindowHost& host() const { return host_; }

    // Lays out and draws the window into an image of its size in device pixels (ARGB32).
    // The surface stays the backend's; it is valid until the next frame.
    cairo_surface_t* drawFrame();
    Result<> writePNG(const std::filesystem::path& path);

private:
    WindowHost host_;
    cairo_surface_t* surface_ = nullptr;
};
