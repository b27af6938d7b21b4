// Checks of the shipped pictures: every sign and named image is there, parses and renders,
// is not empty, no two signs look alike, picture widths follow the real signs' sizes, and every
// mark of a sign stays clear of the sign's border.

#include "BuildConfig.h"
#include "SvgPicture.h"
#include "catalogue/AppData.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path resourceDir() {
    if (const char* env = std::getenv("VORED_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return vored::config::sourceResourceDir;
}

fs::path assetsDir() {
    return resourceDir() / "Assets";
}

fs::path signFile(const Sign& sign) {
    return assetsDir() / (std::string(sign.id) + ".svg");
}

enum class Tint { fullColour, black, white };

struct NamedPicture {
    const char* name; // relative to the Assets folder, without ".svg"
    Tint tint;
};

// The pictures the screens load by name. Template images are drawn in one colour that the
// program replaces with a tint; the tile icons are white for their coloured tiles.
constexpr std::array namedPictures = {
    NamedPicture{"ResultBooksStand", Tint::fullColour},
    NamedPicture{"ResultCry", Tint::fullColour},
    NamedPicture{"ResultPointer", Tint::fullColour},
    NamedPicture{"ResultRecord", Tint::fullColour},
    NamedPicture{"ResultSad", Tint::fullColour},
    NamedPicture{"ResultThumbsDown", Tint::fullColour},
    NamedPicture{"ResultThumbsUp", Tint::fullColour},
    NamedPicture{"ResultTimer", Tint::fullColour},
    NamedPicture{"ResultBorder", Tint::black},
    NamedPicture{"MascotStar", Tint::fullColour},
    NamedPicture{"MascotPointer", Tint::fullColour},
    NamedPicture{"MascotBookHand", Tint::fullColour},
    NamedPicture{"TileIconQuestion", Tint::white},
    NamedPicture{"TileIconAlert", Tint::white},
    NamedPicture{"TileIconLearn", Tint::white},
    NamedPicture{"TileIconBook", Tint::white},
    NamedPicture{"MainIconCar", Tint::fullColour},
    NamedPicture{"MainIconStoplight", Tint::fullColour},
    NamedPicture{"MainIconFav", Tint::fullColour},
    NamedPicture{"ImageCheckmark", Tint::fullColour},
    NamedPicture{"ImageCircle", Tint::fullColour},
    NamedPicture{"IndexCurrentMarker", Tint::black},
    NamedPicture{"PracticeArrow", Tint::black},
    NamedPicture{"Symbols/bookmark", Tint::black},
    NamedPicture{"Symbols/bookmark.fill", Tint::black},
    NamedPicture{"Symbols/textformat.size", Tint::black},
    NamedPicture{"Symbols/xmark", Tint::black},
    NamedPicture{"Symbols/chevron.backward", Tint::black},
    NamedPicture{"Symbols/checkmark", Tint::black},
};

std::vector<fs::path> everySvg() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(resourceDir())) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    return files;
}

} // namespace

TEST(Assets, EverySignHasItsPicture) {
    std::string missing;
    for (const Sign& sign : AppData::shared().signs) {
        if (!fs::is_regular_file(signFile(sign))) {
            missing += " " + std::string(sign.id);
        }
    }
    EXPECT_TRUE(missing.empty()) << "signs without a picture:" << missing;
}

TEST(Assets, EveryNamedPictureExists) {
    for (const auto& picture : namedPictures) {
        EXPECT_TRUE(fs::is_regular_file(assetsDir() / (std::string(picture.name) + ".svg")))
            << picture.name;
    }
}

TEST(Assets, EveryPictureRendersAtItsOwnSizeAndIsNotEmpty) {
    const auto files = everySvg();
    ASSERT_FALSE(files.empty()) << "no pictures under " << resourceDir();
    for (const auto& file : files) {
        std::string error;
        const auto picture = SvgPicture::render(file, 0, error);
        ASSERT_TRUE(picture) << file << ": " << error;
        EXPECT_TRUE(picture->hasInk()) << file << " renders empty";
    }
}

TEST(Assets, SignPicturesShowMoreThanOneColour) {
    for (const Sign& sign : AppData::shared().signs) {
        std::string error;
        const auto picture = SvgPicture::render(signFile(sign), 128, error);
        if (!picture) {
            continue; // a missing picture is reported by EverySignHasItsPicture
        }
        EXPECT_GE(picture->mainColours(0.01), 2) << sign.id << " is a single flat colour";
    }
}

TEST(Assets, TemplateAndTilePicturesUseOneColour) {
    for (const auto& named : namedPictures) {
        if (named.tint == Tint::fullColour) {
            continue;
        }
        std::string error;
        const auto picture =
            SvgPicture::render(assetsDir() / (std::string(named.name) + ".svg"), 0, error);
        if (!picture) {
            continue; // reported by EveryNamedPictureExists and the render check
        }
        int offColour = 0;
        for (const std::uint32_t pixel : picture->pixels) {
            const std::uint32_t alpha = pixel >> 24;
            // Premultiplied: black keeps every channel at 0, white keeps each equal to alpha.
            const std::uint32_t expected = named.tint == Tint::black ? 0 : alpha;
            for (const int shift : {0, 8, 16}) {
                if (((pixel >> shift) & 0xff) != expected) {
                    ++offColour;
                    break;
                }
            }
        }
        EXPECT_EQ(offColour, 0) << named.name << " has pixels of another colour";
    }
}

TEST(Assets, NoTwoSignsLookAlike) {
    struct Rendered {
        std::string_view id;
        std::string bytes;
        SvgPicture picture;
    };
    std::vector<Rendered> rendered;
    for (const Sign& sign : AppData::shared().signs) {
        std::string error;
        if (auto picture = SvgPicture::render(signFile(sign), 96, error)) {
            rendered.push_back({sign.id, readText(signFile(sign)), std::move(*picture)});
        }
    }
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        for (std::size_t j = i + 1; j < rendered.size(); ++j) {
            const auto& a = rendered[i];
            const auto& b = rendered[j];
            EXPECT_NE(a.bytes, b.bytes) << a.id << " and " << b.id << " are the same file";
            if (a.picture.pixelWidth != b.picture.pixelWidth ||
                a.picture.pixelHeight != b.picture.pixelHeight) {
                continue;
            }
            // Pixels that differ plainly in some channel; a sign told from its neighbour by a
            // single short stroke (2.3.1 and 2.3.2) still changes a few dozen of them.
            std::size_t differing = 0;
            for (std::size_t k = 0; k < a.picture.pixels.size(); ++k) {
                for (const int shift : {0, 8, 16, 24}) {
                    const int pa = static_cast<int>((a.picture.pixels[k] >> shift) & 0xff);
                    const int pb = static_cast<int>((b.picture.pixels[k] >> shift) & 0xff);
                    if (std::abs(pa - pb) > 64) {
                        ++differing;
                        break;
                    }
                }
            }
            EXPECT_GE(differing, a.picture.pixels.size() / 500)
                << a.id << " and " << b.id << " render alike";
        }
    }
}

// Which pixels lie at least `reach` pixels, along both axes, from every pixel outside
// `inside` (1: inside, 0: outside) and from the picture's edge: running sums of the outside
// pixels along rows, then along columns. Raw pointers keep it quick in unoptimised builds.
std::vector<std::uint8_t> erode(const std::vector<std::uint8_t>& inside, int width, int height,
                                int reach) {
    std::vector<std::uint8_t> nearRowStore(inside.size(), 1);
    std::vector<std::uint8_t> clearStore(inside.size(), 0);
    std::vector<int> sumStore(static_cast<std::size_t>(std::max(width, height)) + 1, 0);
    const std::uint8_t* in = inside.data();
    std::uint8_t* nearRow = nearRowStore.data();
    std::uint8_t* clear = clearStore.data();
    int* sums = sumStore.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * width;
        std::uint8_t* out = nearRow + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            sums[x + 1] = sums[x] + (row[x] == 0);
        }
        for (int x = reach; x + reach < width; ++x) {
            out[x] = sums[x + reach + 1] != sums[x - reach];
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            sums[y + 1] = sums[y] + nearRow[static_cast<std::ptrdiff_t>(y) * width + x];
        }
        for (int y = reach; y + reach < height; ++y) {
            clear[static_cast<std::ptrdiff_t>(y) * width + x] =
                sums[y + reach + 1] == sums[y - reach];
        }
    }
    return clearStore;
}

// A picture's marks (the "symbol" layer) rendered alone must lie inside its field (the
// "field" layer: the area within the border) with this much clear field around them. The
// parts that the standard draws into the border, such as the red bar of a prohibitory sign,
// belong to the frame and are not marks.
constexpr double clearMm = 8;
constexpr double pixelsPerMm = 0.25;
constexpr double pixelsPerPoint = pixelsPerMm * 700 / 800; // 800 points stand for 700 mm

TEST(Assets, EveryMarkKeepsClearOfTheBorder) {
    const int reach = static_cast<int>(std::lround(clearMm * pixelsPerMm));
    for (const Sign& sign : AppData::shared().signs) {
        std::string error;
        const auto layers =
            SvgPicture::renderLayers(signFile(sign), pixelsPerPoint, {"#symbol", "#field"}, error);
        if (!layers || layers->at(0).pixels.empty()) {
            continue; // a missing picture, or a sign that is all frame, such as 2.1
        }
        const SvgPicture* marks = &layers->at(0);
        const SvgPicture* field = &layers->at(1);
        ASSERT_FALSE(field->pixels.empty()) << sign.id << " has marks but no field";
        const int w = field->pixelWidth;
        const int h = field->pixelHeight;
        const std::size_t count = field->pixels.size();
        std::vector<std::uint8_t> inside(count);
        const std::uint32_t* fieldPixels = field->pixels.data();
        for (std::size_t i = 0; i < count; ++i) {
            inside.data()[i] = (fieldPixels[i] >> 24) >= 250;
        }
        const auto clear = erode(inside, w, h, reach);
        const std::uint32_t* markPixels = marks->pixels.data();
        std::size_t stray = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if ((markPixels[i] >> 24) > 96 && !clear.data()[i] && stray++ == 0) {
                first = i;
            }
        }
        EXPECT_EQ(stray, 0u) << sign.id << ": marks come within " << clearMm
                             << " mm of the border, first at x "
                             << std::lround(first % w / pixelsPerMm) << " mm, y "
                             << std::lround(first / w / pixelsPerMm) << " mm";
    }
}

// A 700 mm round sign is 800 points wide; the other shapes scale from their real sizes.
TEST(Assets, SignWidthsFollowTheRealSizes) {
    for (const Sign& sign : AppData::shared().signs) {
        std::string error;
        const auto picture = SvgPicture::render(signFile(sign), 16, error);
        if (!picture) {
            continue;
        }
        const double width = picture->intrinsicWidth;
        switch (sign.topic.index) {
        case 1:
            // The approach boards 1.4.x, the turn boards 1.34.x and the square 1.35 are no
            // triangles and follow their own sizes.
            if (!sign.id.starts_with("1.4.") && !sign.id.starts_with("1.34.") &&
                sign.id != "1.35") {
                EXPECT_GT(width, 800)
                    << sign.id << ": a warning triangle is wider than a round sign";
            }
            break;
        case 3:
            EXPECT_NEAR(width, 800, 0.5) << sign.id << ": a round prohibitory sign";
            break;
        case 8:
            EXPECT_LT(width, 800) << sign.id << ": a plate is narrower than the main sign";
            break;
        default:
            break;
        }
    }
}

TEST(Assets, DesktopEntryNamesTheProgramAndItsIcon) {
    const fs::path desktop = resourceDir() / "desktop";
    std::string error;
    EXPECT_TRUE(SvgPicture::render(desktop / "vored.svg", 0, error)) << error;

    std::ifstream in(desktop / "vored.desktop");
    ASSERT_TRUE(in) << "no vored.desktop";
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Desktop Entry]");
    std::map<std::string, std::string> keys;
    while (std::getline(in, line)) {
        if (const auto eq = line.find('='); eq != std::string::npos) {
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Vored");
    EXPECT_EQ(keys["Name[ru]"], "Vored");
    EXPECT_EQ(keys["Exec"], "vored");
    EXPECT_EQ(keys["Icon"], "vored");
    EXPECT_EQ(keys["Categories"], "Education;");
    EXPECT_FALSE(keys["Comment[ru]"].empty());
}
