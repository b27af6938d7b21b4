#include "ScreenGolden.h"

#include "support/TemporaryDirectory.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A pixel differs when a channel is off by more than this; a screen matches while under 1% of
// its pixels differ and the mean error stays small.
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.01;
constexpr double kMeanTolerance = 2.0;

fs::path goldenDirectory() {
    return fs::path(__FILE__).parent_path() / "golden";
}

fs::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

struct Surface {
    cairo_surface_t* surface;
    explicit Surface(const fs::path& path)
        : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Surface() { cairo_surface_destroy(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // Premultiplied ARGB of one pixel.
    std::uint32_t at(int x, int y) const {
        std::uint32_t argb;
        std::memcpy(&argb,
                    cairo_image_surface_get_data(surface) +
                        y * cairo_image_surface_get_stride(surface) + x * 4,
                    4);
        return argb;
    }
};

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int distance = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        distance =
            std::max(distance, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return distance;
}

} // namespace

testing::AssertionResult screenMatchesGolden(TestDriver& driver, const std::string& name) {
    TemporaryDirectory folder;
    fs::path actualPNG = folder / (name + ".png");
    if (IOResult result = driver.render(actualPNG); !result.ok()) {
        return testing::AssertionFailure() << "cannot render " << name << ": " << result.message();
    }
    std::error_code error;
    if (fs::path look = environmentPath("VORED_SHELL_RENDER_DIR"); !look.empty()) {
        fs::create_directories(look, error);
        fs::copy_file(actualPNG, look / (name + ".png"), fs::copy_options::overwrite_existing,
                      error);
    }
    fs::path golden = goldenDirectory() / (name + ".png");
    if (const char* update = std::getenv("VORED_UPDATE_GOLDEN");
        update && std::strcmp(update, "1") == 0) {
        fs::create_directories(goldenDirectory(), error);
        fs::copy_file(actualPNG, golden, fs::copy_options::overwrite_existing, error);
        if (error) {
            return testing::AssertionFailure() << "cannot update " << golden;
        }
        return testing::AssertionSuccess();
    }
    Surface expected(golden);
    if (!expected.ok()) {
        return testing::AssertionFailure()
               << "no golden picture " << golden << "; run with VORED_UPDATE_GOLDEN=1";
    }
    Surface actual(actualPNG);
    if (!actual.ok()) {
        return testing::AssertionFailure() << "cannot read " << actualPNG;
    }
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return testing::AssertionFailure()
               << name << ": size " << actual.width() << "x" << actual.height() << ", golden "
               << expected.width() << "x" << expected.height();
    }

    cairo_surface_flush(actual.surface);
    cairo_surface_flush(expected.surface);
    const int w = actual.width(), h = actual.height();
    cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const int stride = cairo_image_surface_get_stride(diff);
    unsigned char* out = cairo_image_surface_get_data(diff);
    long differing = 0;
    double totalError = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = actual.at(x, y);
            int d = channelDistance(p, expected.at(x, y));
            totalError += d;
            std::uint32_t shown;
            if (d > kChannelTolerance) {
                ++differing;
                shown = 0xFFFF0000;
            } else {
                std::uint32_t grey = 255 - ((p >> 24) & 0xFF) / 4;
                shown = 0xFF000000 | grey << 16 | grey << 8 | grey;
            }
            std::memcpy(out + y * stride + x * 4, &shown, 4);
        }
    }
    cairo_surface_mark_dirty(diff);
    double mean = totalError / (double(w) * h);
    bool ok = differing <= long(kDifferingShare * w * h) && mean <= kMeanTolerance;
    if (ok) {
        cairo_surface_destroy(diff);
        return testing::AssertionSuccess();
    }
    fs::path diffFolder = environmentPath("VORED_GOLDEN_DIFF_DIR");
    if (diffFolder.empty()) {
        diffFolder = fs::current_path() / "golden-diffs";
    }
    fs::create_directories(diffFolder, error);
    fs::path diffPath = diffFolder / (name + ".diff.png");
    fs::path actualCopy = diffFolder / (name + ".actual.png");
    cairo_surface_write_to_png(diff, diffPath.c_str());
    cairo_surface_destroy(diff);
    fs::copy_file(actualPNG, actualCopy, fs::copy_options::overwrite_existing, error);
    return testing::AssertionFailure()
           << name << ": " << differing << " of " << w * h << " pixels differ, mean error " << mean
           << "; see " << diffPath << " and " << actualCopy;
}
