#include "GoldenImage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A pixel differs when a channel is off by more than this; a picture matches while under 1% of
// its pixels differ and the mean error stays small.
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.01;
constexpr double kMeanTolerance = 2.0;

fs::path diffDirectory() {
    const char* dir = std::getenv("VORED_GOLDEN_DIFF_DIR");
    return dir && *dir ? fs::path(dir) : fs::current_path() / "golden-diffs";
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
};

} // namespace

Pixel pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t argb;
    std::memcpy(&argb, data + y * stride + x * 4, 4);
    int a = int(argb >> 24);
    auto channel = [&](int shift) {
        int v = int((argb >> shift) & 0xFF);
        return a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a);
    };
    return {channel(16), channel(8), channel(0), a};
}

testing::AssertionResult matchesGolden(const fs::path& actualPNG, const fs::path& goldenFolder,
                                       const std::string& name) {
    fs::path golden = goldenFolder / (name + ".png");
    const char* update = std::getenv("VORED_UPDATE_GOLDEN");
    if (update && std::strcmp(update, "1") == 0) {
        std::error_code error;
        fs::create_directories(goldenFolder, error);
        fs::copy_file(actualPNG, golden, fs::copy_options::overwrite_existing, error);
        if (error) {
            return testing::AssertionFailure() << "cannot update " << golden;
        }
        fs::permissions(golden,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        error);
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

    const int w = actual.width(), h = actual.height();
    cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const int stride = cairo_image_surface_get_stride(diff);
    unsigned char* out = cairo_image_surface_get_data(diff);
    long differing = 0;
    double totalError = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Pixel p = pixelAt(actual.surface, x, y);
            Pixel q = pixelAt(expected.surface, x, y);
            // Compare premultiplied values, so that invisible colour does not count.
            int d = std::max({std::abs(p.r * p.a - q.r * q.a) / 255,
                              std::abs(p.g * p.a - q.g * q.a) / 255,
                              std::abs(p.b * p.a - q.b * q.a) / 255, std::abs(p.a - q.a)});
            totalError += d;
            std::uint32_t shown;
            if (d > kChannelTolerance) {
                ++differing;
                shown = 0xFFFF0000;
            } else {
                std::uint32_t grey = std::uint32_t(255 - p.a / 4);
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
    fs::path folder = diffDirectory();
    std::error_code error;
    fs::create_directories(folder, error);
    fs::path diffPath = folder / (name + ".diff.png");
    fs::path actualCopy = folder / (name + ".actual.png");
    cairo_surface_write_to_png(diff, diffPath.c_str());
    cairo_surface_destroy(diff);
    fs::copy_file(actualPNG, actualCopy, fs::copy_options::overwrite_existing, error);
    return testing::AssertionFailure()
           << name << ": " << differing << " of " << w * h << " pixels differ, mean error " << mean
           << "; see " << diffPath << " and " << actualCopy;
}
