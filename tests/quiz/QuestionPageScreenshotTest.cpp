#include "QuestionPageTestSupport.h"

#include "platform/backend/TestDriver.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The same rule and switches as the platform's golden pictures: a pixel differs when a
// premultiplied channel is off by more than 48, and a picture matches while under 1 % of its
// pixels differ and the mean error stays under 2. VORED_UPDATE_GOLDEN=1 rewrites the reference;
// on failure the actual picture and a diff land in $VORED_GOLDEN_DIFF_DIR (else ./golden-diffs).
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.01;
constexpr double kMeanTolerance = 2.0;

fs::path referenceDirectory() {
    return fs::path(__FILE__).parent_path() / "golden";
}

struct Surface {
    cairo_surface_t* surface;
    explicit Surface(const fs::path& path)
        : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Surface() { cairo_surface_destroy(surface); }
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

testing::AssertionResult matchesReference(const fs::path& actualPNG, const std::string& name) {
    fs::path reference = referenceDirectory() / (name + ".png");
    if (const char* update = std::getenv("VORED_UPDATE_GOLDEN");
        update && !std::strcmp(update, "1")) {
        std::error_code error;
        fs::create_directories(reference.parent_path(), error);
        fs::copy_file(actualPNG, reference, fs::copy_options::overwrite_existing, error);
        return error ? testing::AssertionFailure() << "cannot update " << reference
                     : testing::AssertionSuccess();
    }
    Surface expected(reference);
    Surface actual(actualPNG);
    if (!expected.ok()) {
        return testing::AssertionFailure()
               << "no reference " << reference << "; run with VORED_UPDATE_GOLDEN=1";
    }
    if (!actual.ok() || actual.width() != expected.width() ||
        actual.height() != expected.height()) {
        return testing::AssertionFailure() << name << ": the picture's size differs";
    }

    const int w = actual.width(), h = actual.height();
    cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    long differing = 0;
    double total = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = actual.at(x, y), q = expected.at(x, y);
            int d = 0;
            for (int shift : {0, 8, 16, 24}) {
                d = std::max(d, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            }
            total += d;
            bool off = d > kChannelTolerance;
            differing += off;
            std::uint32_t shown = off ? 0xFFFF0000 : 0xFFE0E0E0;
            std::memcpy(cairo_image_surface_get_data(diff) +
                            y * cairo_image_surface_get_stride(diff) + x * 4,
                        &shown, 4);
        }
    }
    cairo_surface_mark_dirty(diff);
    double mean = total / (double(w) * h);
    if (differing <= long(kDifferingShare * w * h) && mean <= kMeanTolerance) {
        cairo_surface_destroy(diff);
        return testing::AssertionSuccess();
    }
    const char* dir = std::getenv("VORED_GOLDEN_DIFF_DIR");
    fs::path folder = dir && *dir ? fs::path(dir) : fs::current_path() / "golden-diffs";
    std::error_code error;
    fs::create_directories(folder, error);
    cairo_surface_write_to_png(diff, (folder / (name + ".diff.png")).c_str());
    cairo_surface_destroy(diff);
    fs::copy_file(actualPNG, folder / (name + ".actual.png"), fs::copy_options::overwrite_existing,
                  error);
    return testing::AssertionFailure()
           << name << ": " << differing << " of " << w * h << " pixels differ, mean error " << mean
           << "; see " << folder;
}

// The choices are shuffled from the system's random source; a picture needs one fixed order, so
// take the first quiz that happens to show them in catalogue order (one in 24 does).
std::shared_ptr<PracticeLikeQuiz> quizInCatalogueOrder(const Sign& sign) {
    std::vector<std::string> catalogueOrder{std::string(sign.name)};
    for (auto option : sign.options) {
        catalogueOrder.emplace_back(option);
    }
    for (int attempt = 0; attempt < 5000; ++attempt) {
        auto quiz = std::make_shared<PracticeLikeQuiz>();
        quiz->setSigns({sign});
        if (quiz->shuffledOptions().at(std::string(sign.id)) == catalogueOrder) {
            return quiz;
        }
    }
    return nullptr;
}

struct Shot {
    CGFloat fontSize;
    UIUserInterfaceStyle style;
    const char* name;
};

class QuestionPageScreenshotTest : public testing::TestWithParam<Shot> {
protected:
    void TearDown() override { AppSettings::shared().setFontSize(17); }
    TemporaryDirectory directory_;
};

// A page after a wrong answer: a red, a green and two neutral choices and the explanation open.
TEST_P(QuestionPageScreenshotTest, MatchesItsReferencePicture) {
    const Shot& shot = GetParam();
    AppSettings::shared().setFontSize(shot.fontSize);
    TestDriver driver({.size = {390, 1000}, .scale = 1, .userInterfaceStyle = shot.style});
    auto quiz = quizInCatalogueOrder(catalogueSign("3.24"));
    ASSERT_TRUE(quiz);
    quiz->loadViewIfNeeded();
    auto page = std::make_shared<QuestionTableViewController>();
    page->setQuizViewController(quiz);
    driver.start(page);
    page->setSign(catalogueSign("3.24"));
    driver.settle();
    ASSERT_TRUE(driver.tapText(wrongChoices(*quiz, catalogueSign("3.24"))[0]));
    driver.settle();

    fs::path png = directory_ / (std::string(shot.name) + ".png");
    ASSERT_TRUE(driver.render(png).ok());
    EXPECT_TRUE(matchesReference(png, shot.name));
}

INSTANTIATE_TEST_SUITE_P(
    SmallestAndLargestInLightAndDark, QuestionPageScreenshotTest,
    testing::Values(Shot{13, UIUserInterfaceStyle::light, "question_page_13_light"},
                    Shot{13, UIUserInterfaceStyle::dark, "question_page_13_dark"},
                    Shot{21, UIUserInterfaceStyle::light, "question_page_21_light"},
                    Shot{21, UIUserInterfaceStyle::dark, "question_page_21_dark"}),
    [](const testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

} // namespace
