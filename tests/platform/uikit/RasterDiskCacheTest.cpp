/*
 * Checks that pictures loaded through ImageSource have their rasters stored on disk by
 * RasterDiskCache, and that later loads draw from those files without parsing the picture again.
 * Each test writes an SVG into a temporary directory, draws it onto cairo surfaces and compares
 * the raw pixel bytes. RasterDiskCache::waitUntilIdle is called before cache files are counted,
 * because the cache writes in the background. Files in the cache folder are counted by extension:
 * one index per picture and one PNG per stored size. Changed, damaged, unwritable and unreadable
 * cases must all still draw the same pixels as a fresh parse.
 */
#include "platform/uikit/RasterDiskCache.h"
#include "platform/uikit/ImageSource.h"

#include "support/FileText.h"
#include "support/GoldenImage.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/XdgSandbox.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Shapes, a translucent stroke and a gradient, so that edges and partial alpha are compared too.
std::string picture(const std::string& fill) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#0a0" stop-opacity="0.2"/>
  <stop offset="1" stop-color="#fc0"/></linearGradient></defs>
  <rect x="1" y="1" width="24" height="20" rx="5" fill=")svg" +
           fill + R"svg("/>
  <circle cx="28" cy="18" r="10" fill="url(#g)" stroke="#208" stroke-opacity="0.5"/>
</svg>)svg";
}

// Truncates first, so a shorter rewrite leaves none of the old bytes behind. It is used both to
// write pictures and to damage cache files.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The pixels of the picture drawn over a whole surface of that size, optionally as a mask.
struct Drawing {
    std::vector<unsigned char> bytes;
    Pixel centreOfRect; // inside the rounded rectangle
};

// Renders into a new ARGB32 surface and copies stride times height bytes, so any padding at row
// ends is compared too. The sampled point scales (13, 11) of the 40x30 picture, which lies inside
// the rectangle spanning x 1 to 25 and y 1 to 21. At 80x60 it becomes (26, 22).
Drawing draw(const ImageSource& source, int width, int height, const double* tint = nullptr) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    source.draw(cr, {{0, 0}, {CGFloat(width), CGFloat(height)}}, tint);
    cairo_destroy(cr);
    // The flush makes cairo's pending drawing visible in the data before it is read. The copy
    // below must be taken before the surface is destroyed.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::size_t length = std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(height);
    Drawing drawing{{data, data + length}, pixelAt(surface, width * 13 / 40, height * 11 / 30)};
    cairo_surface_destroy(surface);
    return drawing;
}

// Uses the error_code overload, so a cache folder that does not exist yet gives an empty list
// instead of an exception.
std::vector<std::filesystem::path> cacheFiles(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(RasterDiskCache::folder(), error)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    return files;
}

class RasterDiskCacheTest : public testing::Test {
protected:
    // Every test starts from the picture with a red rectangle; tests that change it rewrite svg_.
    RasterDiskCacheTest() { writeFile(svg_, picture("#d00")); }
    // Waits in the destructor body, which runs before the members are destroyed, so background
    // writes finish while the sandbox and the temporary directory still exist.
    ~RasterDiskCacheTest() override { RasterDiskCache::waitUntilIdle(); }

    // Loads, draws at 40x30 and waits until the cache has stored what that produced.
    Drawing loadAndDraw() {
        // On a failed load it records the failure and returns an empty Drawing. The caller's
        // comparisons then fail instead of dereferencing null.
        auto source = ImageSource::load(svg_);
        EXPECT_NE(source, nullptr);
        if (!source) {
            return {};
        }
        auto drawing = draw(*source, 40, 30);
        RasterDiskCache::waitUntilIdle();
        return drawing;
    }

    XdgSandbox xdg_;
    TemporaryDirectory resources_;
    // Declared after resources_ because its initializer reads that member.
    std::filesystem::path svg_ = resources_ / "Picture.svg";
};

} // namespace

TEST_F(RasterDiskCacheTest, LaterLoadsComeFromDiskWithoutParsingAndMatchFreshPixels) {
    auto fresh = ImageSource::load(svg_);
    ASSERT_NE(fresh, nullptr);
    // A fresh load has parsed the SVG, since nothing is cached yet.
    EXPECT_TRUE(fresh->hasParsedDocument());
    double tint[4] = {0.1, 0.3, 0.9, 0.8};
    auto plain = draw(*fresh, 40, 30);
    auto masked = draw(*fresh, 80, 60, tint);
    RasterDiskCache::waitUntilIdle();
    // Two sizes give two PNG files, but both belong to the one picture and so share a single
    // index.
    EXPECT_EQ(cacheFiles(".png").size(), 2u);
    EXPECT_EQ(cacheFiles(".index").size(), 1u);

    auto cached = ImageSource::load(svg_);
    ASSERT_NE(cached, nullptr);
    // Found in the index, this load gets its size from the cache rather than by parsing.
    EXPECT_FALSE(cached->hasParsedDocument());
    EXPECT_EQ(cached->size(), fresh->size());
    EXPECT_EQ(draw(*cached, 40, 30).bytes, plain.bytes);
    EXPECT_EQ(draw(*cached, 80, 60, tint).bytes, masked.bytes);
    EXPECT_FALSE(cached->hasParsedDocument());
    EXPECT_EQ(cached->cachedRasterCount(), 2u);

    // A size never stored parses after all, and is stored in its turn.
    auto other = draw(*cached, 20, 15);
    EXPECT_TRUE(cached->hasParsedDocument());
    EXPECT_EQ(other.bytes, draw(*fresh, 20, 15).bytes);
    RasterDiskCache::waitUntilIdle();
    EXPECT_EQ(cacheFiles(".png").size(), 3u);
}

TEST_F(RasterDiskCacheTest, AChangedPictureRendersAnewAndReplacesItsEntries) {
    EXPECT_GT(loadAndDraw().centreOfRect.r, 200);
    // The modification time is pushed one second past the old one, so the cache sees a change even
    // if the rewrite falls within the same timestamp tick.
    auto modified = std::filesystem::last_write_time(svg_);
    writeFile(svg_, picture("#00d"));
    std::filesystem::last_write_time(svg_, modified + std::chrono::seconds(1));

    auto changed = ImageSource::load(svg_);
    ASSERT_NE(changed, nullptr);
    EXPECT_TRUE(changed->hasParsedDocument());
    Pixel centre = draw(*changed, 40, 30).centreOfRect;
    // The new fill is blue, so at the rectangle's centre the red channel drops below 50 and blue
    // rises above 200.
    EXPECT_LT(centre.r, 50);
    EXPECT_GT(centre.b, 200);
    RasterDiskCache::waitUntilIdle();
    EXPECT_EQ(cacheFiles(".png").size(), 1u); // the old version's raster went
    EXPECT_EQ(cacheFiles(".index").size(), 1u);

    auto again = ImageSource::load(svg_);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->hasParsedDocument());
    EXPECT_GT(draw(*again, 40, 30).centreOfRect.b, 200);
}

TEST_F(RasterDiskCacheTest, DamagedEntriesAreIgnoredRenderedAnewAndReplaced) {
    // The single 40x30 draw leaves exactly one PNG and one index, which at(0) picks out.
    auto expected = loadAndDraw();
    auto png = cacheFiles(".png").at(0);
    auto index = cacheFiles(".index").at(0);
    std::string goodPNG = readText(png);
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 5, 5);
    ASSERT_EQ(cairo_surface_write_to_png(small, (resources_ / "small.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(small);
    // A valid PNG of 5x5 pixels, used to damage the raster with a well-formed file of the wrong
    // size.
    std::string wrongSize = readText(resources_ / "small.png");

    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string bytes;
        bool parsesOnLoad; // the index was damaged
    };
    // Damage to a raster goes unnoticed until it is drawn, so loading still skips parsing. Damage
    // to the index is found at load time and forces a parse. Each case is repaired by its own
    // redraw before the next case damages the same paths again.
    for (const Case& c : {
             Case{"truncated raster", png, goodPNG.substr(0, goodPNG.size() / 2), false},
             Case{"garbage raster", png, std::string(300, '\x7f'), false},
             Case{"empty raster", png, "", false},
             Case{"raster of another size", png, wrongSize, false},
             Case{"garbage index", index, "\xff\xfe junk\n", true},
             Case{"truncated index", index, "raster-cache 1\n", true},
         }) {
        writeFile(c.file, c.bytes);
        auto source = ImageSource::load(svg_);
        ASSERT_NE(source, nullptr) << c.name;
        EXPECT_EQ(source->hasParsedDocument(), c.parsesOnLoad) << c.name;
        // The size is still 40x30 whichever file was damaged.
        EXPECT_EQ(source->size(), (CGSize{40, 30})) << c.name;
        EXPECT_EQ(draw(*source, 40, 30).bytes, expected.bytes) << c.name;
        EXPECT_TRUE(source->hasParsedDocument()) << c.name;
        RasterDiskCache::waitUntilIdle();

        auto repaired = ImageSource::load(svg_);
        ASSERT_NE(repaired, nullptr) << c.name;
        EXPECT_FALSE(repaired->hasParsedDocument()) << c.name;
        EXPECT_EQ(draw(*repaired, 40, 30).bytes, expected.bytes) << c.name;
        EXPECT_FALSE(repaired->hasParsedDocument()) << c.name;
    }
}

TEST_F(RasterDiskCacheTest, AnUnwritableCacheFolderStillDraws) {
    auto expected = loadAndDraw();
    // A file where the cache home should be: no folder can be made there, whoever runs this.
    ScopedEnvironment environment;
    // An empty plain file at the path given as XDG_CACHE_HOME means no cache folder can be created
    // beneath it.
    writeFile(resources_ / "not-a-folder", "");
    environment.set("XDG_CACHE_HOME", (resources_ / "not-a-folder").string());

    testing::internal::CaptureStderr();
    for (int run = 0; run < 2; ++run) {
        auto source = ImageSource::load(svg_);
        ASSERT_NE(source, nullptr);
        // Nothing can be stored, so every load parses again.
        EXPECT_TRUE(source->hasParsedDocument());
        EXPECT_EQ(draw(*source, 40, 30).bytes, expected.bytes);
        draw(*source, 20, 15);
        RasterDiskCache::waitUntilIdle();
    }
    std::string errors = testing::internal::GetCapturedStderr();
    std::size_t reports = 0;
    // Counts each occurrence of the message in the captured error output. Across two runs of two
    // draws each, the failure may be reported at most once.
    for (auto at = errors.find("pictures are not cached"); at != std::string::npos;
         at = errors.find("pictures are not cached", at + 1)) {
        ++reports;
    }
    EXPECT_LE(reports, 1u) << errors;
}

TEST_F(RasterDiskCacheTest, APictureDrawnAtManySizesKeepsFewOnDisk) {
    auto source = ImageSource::load(svg_);
    ASSERT_NE(source, nullptr);
    // Twenty widths from 20 to 39 points, all of one picture; at least one and at most eight
    // rasters may remain.
    for (int width = 20; width < 40; ++width) {
        draw(*source, width, 30);
    }
    RasterDiskCache::waitUntilIdle();
    auto kept = cacheFiles(".png").size();
    EXPECT_GE(kept, 1u);
    EXPECT_LE(kept, 8u);
}

TEST_F(RasterDiskCacheTest, PicturesThatCannotBeReadAreNotCached) {
    // A truncated document and a path that does not exist both fail to load, and neither leaves an
    // index behind.
    writeFile(svg_, "<svg");
    EXPECT_EQ(ImageSource::load(svg_), nullptr);
    EXPECT_EQ(ImageSource::load(resources_ / "Missing.svg"), nullptr);
    RasterDiskCache::waitUntilIdle();
    EXPECT_TRUE(cacheFiles(".index").empty());
}
