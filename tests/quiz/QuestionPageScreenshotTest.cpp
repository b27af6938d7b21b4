#include "QuestionPageTestSupport.h"

#include "platform/backend/TestDriver.h"
#include "support/GoldenImage.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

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
    EXPECT_TRUE(matchesGolden(png, fs::path(__FILE__).parent_path() / "golden", shot.name));
}

INSTANTIATE_TEST_SUITE_P(
    SmallestAndLargestInLightAndDark, QuestionPageScreenshotTest,
    testing::Values(Shot{13, UIUserInterfaceStyle::light, "question_page_13_light"},
                    Shot{13, UIUserInterfaceStyle::dark, "question_page_13_dark"},
                    Shot{21, UIUserInterfaceStyle::light, "question_page_21_light"},
                    Shot{21, UIUserInterfaceStyle::dark, "question_page_21_dark"}),
    [](const testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

} // namespace
