#include "platform/uikit/RasterDiskCache.h"

#include "platform/foundation/ApplicationIdentity.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/Diagnostics.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/XdgPaths.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Bump when what is stored or how it is rendered changes: older entries then miss.
constexpr int kFormatVersion = 1;
// Rasters kept per picture: the sizes it is shown at, not every size a resized window passed.
constexpr std::size_t kRastersPerPicture = 8;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char digits[17];
    auto end = std::to_chars(digits, digits + 16, value, 16).ptr;
    return std::string(16 - std::size_t(end - digits), '0') + std::string(digits, end);
}

// What an entry's index file starts with: everything that tells this version from any other.
std::string header(const RasterDiskCache::Key& key) {
    return "raster-cache " + std::to_string(kFormatVersion) + "\n" + key.source.string() + "\n" +
           std::to_string(key.bytes) + " " + std::to_string(key.modified) + "\n";
}

// <source> names every file of the source; <source>-<version> those of this version.
std::string sourceStem(const RasterDiskCache::Key& key) {
    return hex(fnv1a(key.source.string()));
}

std::string versionStem(const RasterDiskCache::Key& key) {
    return sourceStem(key) + "-" + hex(fnv1a(header(key)));
}

std::filesystem::path indexPath(const RasterDiskCache::Key& key) {
    return RasterDiskCache::folder() / (sourceStem(key) + ".index");
}

std::filesystem::path rasterPath(const RasterDiskCache::Key& key, int width, int height) {
    return RasterDiskCache::folder() /
           (versionStem(key) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
}

std::string formatNumber(double value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr; // shortest exact form
    return std::string(text, end);
}

// A thread of its own, started by the first store: a launch that finds everything stored starts
// none, and loading on the shared queue never waits behind encoding.
BackgroundQueue& storeQueue() {
    static BackgroundQueue queue;
    return queue;
}

std::atomic<bool> reportedStoreFailure{false};

void noteStoreFailure(const Result<>& result) {
    if (!result && !reportedStoreFailure.exchange(true)) {
        reportProblem("pictures are not cached: " + result.message());
    }
}

// Keeps the most recently written rasters of one version of a picture.
void pruneRasters(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> rasters;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        auto name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".png")) {
            std::error_code ignored;
            rasters.emplace_back(std::filesystem::last_write_time(it->path(), ignored), it->path());
        }
    }
    if (rasters.size() <= kRastersPerPicture) {
        return;
    }
    std::sort(rasters.begin(), rasters.end(), std::greater<>());
    for (std::size_t i = kRastersPerPicture; i < rasters.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(rasters[i].second, ignored);
    }
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<RasterDiskCache::Key> RasterDiskCache::keyFor(const std::filesystem::path& source) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(source, error);
    if (error) {
        return std::nullopt;
    }
    struct stat info {};
    if (stat(absolute.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return Key{absolute.lexically_normal(), std::uintmax_t(info.st_size),
               std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::filesystem::path RasterDiskCache::folder() {
    return XdgPaths::cacheHome() / ApplicationIdentity::current().name / "pictures";
}

std::optional<CGSize> RasterDiskCache::intrinsicSize(const Key& key) {
    auto contents = FileIO::readFile(indexPath(key));
    if (!contents) {
        return std::nullopt;
    }
    std::string expected = header(key);
    std::string_view text = *contents;
    if (!text.starts_with(expected)) {
        return std::nullopt; // another version, another source with the same hash, or damage
    }
    text.remove_prefix(expected.size());
    double width = 0;
    double height = 0;
    auto [widthEnd, widthError] = std::from_chars(text.data(), text.data() + text.size(), width);
    if (widthError != std::errc() || widthEnd == text.data() + text.size() || *widthEnd != ' ') {
        return std::nullopt;
    }
    auto [heightEnd, heightError] =
        std::from_chars(widthEnd + 1, text.data() + text.size(), height);
    if (heightError != std::errc() || std::string_view(heightEnd, text.end() - heightEnd) != "\n") {
        return std::nullopt;
    }
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)) {
        return std::nullopt;
    }
    return CGSize{width, height};
}

void RasterDiskCache::storeIntrinsicSize(const Key& key, CGSize size) {
    auto folder = RasterDiskCache::folder();
    auto index = indexPath(key);
    auto bytes = header(key) + formatNumber(size.width) + " " + formatNumber(size.height) + "\n";
    auto sourcePrefix = sourceStem(key) + "-";
    auto keptPrefix = versionStem(key) + "-";
    storeQueue().async([folder, index, bytes, sourcePrefix, keptPrefix] {
        noteStoreFailure(FileIO::writeFileAtomically(index, bytes));
        // The rasters of the file's earlier versions will never be asked for again.
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            auto name = it->path().filename().string();
            if (name.starts_with(sourcePrefix) && !name.starts_with(keptPrefix)) {
                std::error_code ignored;
                std::filesystem::remove(it->path(), ignored);
            }
        }
    });
}

cairo_surface_t* RasterDiskCache::raster(const Key& key, int pixelWidth, int pixelHeight) {
    auto path = rasterPath(key, pixelWidth, pixelHeight);
    if (access(path.c_str(), R_OK) != 0) {
        return nullptr; // the common miss, without the PNG reader's setup
    }
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_width(surface) != pixelWidth ||
        cairo_image_surface_get_height(surface) != pixelHeight) {
        cairo_surface_destroy(surface);
        return nullptr; // rendered again and stored over it
    }
    return surface;
}

void RasterDiskCache::storeRaster(const Key& key, cairo_surface_t* surface) {
    auto path = rasterPath(key, cairo_image_surface_get_width(surface),
                           cairo_image_surface_get_height(surface));
    auto prefix = versionStem(key) + "-";
    cairo_surface_reference(surface);
    storeQueue().async([path, prefix, surface] {
        std::string bytes;
        cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendToString, &bytes);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            noteStoreFailure(Failure{std::string("cannot encode ") + path.string() + ": " +
                                     cairo_status_to_string(status)});
            return;
        }
        auto written = FileIO::writeFileAtomically(path, bytes);
        noteStoreFailure(written);
        if (written) {
            pruneRasters(path.parent_path(), prefix);
        }
    });
}

void RasterDiskCache::waitUntilIdle() {
    storeQueue().waitUntilIdle();
}
