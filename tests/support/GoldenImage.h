#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

// Compares a rendered PNG with <goldenFolder>/<name>.png, allowing for the small differences of
// antialiasing between machines: a pixel differs when a premultiplied channel is off by more than
// 48, and a picture matches while under 1% of its pixels differ and the mean error stays under 2.
// On failure the actual picture and a diff (the differing pixels in red) are written to
// $VORED_GOLDEN_DIFF_DIR, else ./golden-diffs/. VORED_UPDATE_GOLDEN=1 rewrites the golden
// picture instead.
testing::AssertionResult matchesGolden(const std::filesystem::path& actualPNG,
                                       const std::filesystem::path& goldenFolder,
                                       const std::string& name);

// Unpremultiplied 8-bit RGBA of one pixel of an ARGB32 surface.
struct Pixel {
    int r;
    int g;
    int b;
    int a;
};
Pixel pixelAt(cairo_surface_t* surface, int x, int y);
