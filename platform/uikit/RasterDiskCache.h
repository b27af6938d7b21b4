#pragma once

#include "platform/uikit/CGGeometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>

typedef struct _cairo_surface cairo_surface_t;

// Rasters of vector pictures kept on disk between runs, so that a returning user's pictures come
// from PNGs and the vector renderer is not called at all. An entry belongs to one version of its
// source file (path, size, modification time) and to a format version: a changed file misses,
// and its new entries replace the old; a picture keeps its few most recent sizes. Lives in <XDG
// cache home>/<application>/pictures; deleting that folder only costs a re-render. Stores happen on
// a thread of their own; a failed store is reported once and otherwise ignored, since drawing never
// depends on the cache.
class RasterDiskCache {
public:
    // One version of a source file.
    struct Key {
        std::filesystem::path source; // absolute
        std::uintmax_t bytes = 0;
        std::int64_t modified = 0; // nanoseconds since the epoch
        bool operator==(const Key&) const = default;
    };

    // None when the file cannot be looked at.
    static std::optional<Key> keyFor(const std::filesystem::path& source);
    static std::filesystem::path folder();

    // The picture's size in points as stored with this version, if it was.
    static std::optional<CGSize> intrinsicSize(const Key& key);
    // Records the size for this version, and drops the entries of the file's other versions.
    static void storeIntrinsicSize(const Key& key, CGSize size);

    // A premultiplied ARGB32 raster of exactly the pixel size, new (the caller destroys it), or
    // null when there is none or what is stored is unreadable or of another size.
    static cairo_surface_t* raster(const Key& key, int pixelWidth, int pixelHeight);
    // Stores a finished ARGB32 raster; it is kept referenced until written and must not change.
    static void storeRaster(const Key& key, cairo_surface_t* surface);

    // Blocks until every store asked for so far is done (tests, and the end of the program).
    static void waitUntilIdle();
};
