#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

// Compares a rendered PNG with tests/platform/render/golden/<name>.png, allowing for the small
// differences of antialiasing between machines. On failure the actual picture and a diff (the
// differing pixels in red) are written to $VORED_GOLDEN_DIFF_DIR, else ./golden-diffs/.
// VORED_UPDATE_GOLDEN=1 rewrites the golden picture instead.
testing::AssertionResult matchesGolden(const std::filesystem::path& actualPNG,
                                       const std::string& name);

// Unpremultiplied 8-bit RGBA of one pixel of an ARGB32 surface.
struct Pixel {
    int r;
    int g;
    int b;
    int a;
};
Pixel pixelAt(cairo_surface_t* surface, int x, int y);
