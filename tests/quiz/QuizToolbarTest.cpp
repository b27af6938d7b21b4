/*
 * Checks the quiz screen's navigation bar and continue button: the favourite toggle, the font-size
 * menu and what choosing a size writes, reports and posts, the titles once another screen is
 * pushed, and the continue button after the end or with everything answered. QuizToolbarTest runs
 * a TrainingLikeQuiz over three signs in a TestDriver window. After start it counts every
 * font-size notification posted.
 */
#include "QuizScreenTestSupport.h"

#include "quiz/ResultsViewController.h"

#include "platform/backend/TestDriver.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIAction.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIMenu.h"
#include "platform/uikit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

using namespace quiztest;

class QuizToolbarTest : public testing::Test, protected QuizScreenFixture {
protected:
    void start() {
        quiz = std::make_shared<TrainingLikeQuiz>();
        quiz->setSigns(firstSigns(3));
        navigation = std::make_shared<UINavigationController>(quiz);
        driver.start(navigation, CGSize{390, 844});
        driver.settle();
        posts = 0;
        // The observer is added after settling, so posts counts only the notifications caused by
        // the test's own steps; its token is held in observation.
        observation = NSNotificationCenter::defaultCenter().addObserverForName(
            AppSettings::fontSizeDidChangeNotification(), nullptr,
            [this](const NSNotification&) { ++posts; });
    }
    std::shared_ptr<UIImage> favoriteImage() const {
        // The favourite button is the first right bar item.
        return quiz->navigationItem().rightBarButtonItems().front()->image();
    }
    // The titles of the font menu's entries that carry the check mark.
    std::vector<std::string> checkedSizes() const {
        std::vector<std::string> titles;
        for (const auto& element : quiz->fontBarButton()->menu()->children()) {
            // Every menu child is cast to UIAction; an entry is counted when its state is on.
            if (std::static_pointer_cast<UIAction>(element)->state() == UIMenuElementState::on) {
                titles.push_back(element->title());
            }
        }
        return titles;
    }
    void chooseSize(const std::string& title) {
        // Opens the menu from the font button, then taps the entry with the given title.
        ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("fontBarButton")));
        driver.settle();
        ASSERT_TRUE(driver.tapText(title));
        driver.settle();
    }
    std::vector<double> reportedFontSizes() const {
        std::vector<double> sizes;
        for (const auto& report : sink->reports()) {
            for (const auto& attribute : report.attributes) {
                // Collects every font_size attribute on any report, in order; the attribute must
                // hold a double.
                if (attribute.name() == "font_size") {
                    sizes.push_back(std::get<double>(attribute.value()));
                }
            }
        }
        return sizes;
    }

    TestDriver driver;
    std::shared_ptr<TrainingLikeQuiz> quiz;
    std::shared_ptr<UINavigationController> navigation;
    int posts = 0;
    std::shared_ptr<void> observation;
};

TEST_F(QuizToolbarTest, TheFavoriteButtonRemovesAndAppendsTheCurrentSign) {
    std::string id(AppData::shared().signs[0].id);
    // The current sign comes first in the favourites, followed by 3.24. Removing it keeps the
    // rest, and adding it again puts it at the end, not back in its old place.
    AppStats::shared().setFavorites({id, "3.24"});
    start();
    EXPECT_EQ(favoriteImage(), UIImage::systemImageNamed("bookmark.fill"));

    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("favoriteBarButton")));
    EXPECT_EQ(AppStats::shared().favorites(), std::vector<std::string>{"3.24"});
    EXPECT_EQ(favoriteImage(), UIImage::systemImageNamed("bookmark"));

    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("favoriteBarButton")));
    EXPECT_EQ(AppStats::shared().favorites(), (std::vector<std::string>{"3.24", id}));
    EXPECT_EQ(favoriteImage(), UIImage::systemImageNamed("bookmark.fill"));
    EXPECT_EQ(quiz->signs().size(), 3u);
}

TEST_F(QuizToolbarTest, AChosenSizeIsWrittenEveryTimeButReportedAndAnnouncedOnlyWhenItChanges) {
    start();
    EXPECT_EQ(checkedSizes(), std::vector<std::string>{"По умолчанию"});

    // This entry sets 19, writes it, reports it once and posts once.
    chooseSize("Крупный");
    EXPECT_EQ(AppSettings::shared().fontSize(), 19);
    EXPECT_EQ(reportedFontSizes(), std::vector<double>{19});
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(checkedSizes(), std::vector<std::string>{"Крупный"});

    // Someone else's value under the key is replaced by choosing the same size again.
    auto defaults = AppSettings::shared().userDefaults();
    // The stored 99 differs from 19, yet choosing 19 again rewrites 19 with no new report or post,
    // so a change is judged against the previous setting, not the stored value.
    defaults->setObject(PropertyList::real(99), "fontSize");
    chooseSize("Крупный");
    EXPECT_EQ(defaults->objectForKey("fontSize")->asDouble(), 19);
    EXPECT_EQ(reportedFontSizes(), std::vector<double>{19});
    EXPECT_EQ(posts, 1);
}

TEST_F(QuizToolbarTest, AStoredSizeOutsideTheMenuChecksNoEntry) {
    // 16 matches none of the five entries.
    AppSettings::shared().setFontSize(16);
    start();
    EXPECT_TRUE(checkedSizes().empty());
    const std::vector<std::string> titles{"Минимальный", "Мелкий", "По умолчанию", "Крупный",
                                          "Максимальный"};
    std::vector<std::string> shown;
    auto menu = quiz->fontMenu();
    for (const auto& element : menu->children()) {
        shown.push_back(element->title());
    }
    EXPECT_EQ(shown, titles);
    EXPECT_EQ(menu->title(), "Размер шрифта");
}

TEST_F(QuizToolbarTest, TheScreenIsTitledYourAnswersOnceItHasLeftView) {
    start();
    // After a title is set, the back button title is the fixed text; once another screen is pushed
    // over the quiz, the screen's own title becomes that text too.
    quiz->setTitle("Тренировка");
    EXPECT_EQ(quiz->navigationItem().backButtonTitle(), "Ваши ответы");
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    driver.settle();
    EXPECT_EQ(quiz->title(), "Ваши ответы");
}

} // namespace

namespace {

TEST_F(QuizToolbarTest, ContinueAfterTheEndPushesTheSameResultsEveryTime) {
    start();
    auto signs = quiz->signs();
    // The end is set by hand and the pages reloaded, so the continue button leads to the results.
    quiz->setQuizFinished(true);
    quiz->reloadPages();
    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("continueButton")));
    driver.settle();
    EXPECT_EQ(navigation->topViewController().get(),
              static_cast<UIViewController*>(quiz->resultsViewController().get()));

    // After popping back, the screen keeps the changed title, and a second tap pushes the same
    // results controller.
    navigation->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_EQ(navigation->topViewController(), quiz);
    EXPECT_EQ(quiz->title(), "Ваши ответы");
    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("continueButton")));
    driver.settle();
    EXPECT_EQ(navigation->topViewController().get(),
              static_cast<UIViewController*>(quiz->resultsViewController().get()));
}

TEST_F(QuizToolbarTest, ContinueBeforeTheEndWithNothingLeftUnansweredDoesNothing) {
    // The base screen alone: nothing moves on or finishes by itself.
    auto plain = std::make_shared<QuizViewController>();
    plain->setSigns(firstSigns(2));
    driver.start(plain, CGSize{390, 844});
    driver.settle();
    for (const Sign& sign : plain->signs()) {
        ASSERT_TRUE(plain->setSelectedOption(sign, std::string(sign.name)));
    }
    plain->reloadPages();
    ASSERT_FALSE(plain->quizFinished());

    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("continueButton")));
    // 0.1 s after the tap the pager has not moved, and after settling the index is still 0.
    driver.advance(0.1);
    EXPECT_EQ(plain->containersScrollView()->contentOffset().x, 0);
    driver.settle();
    EXPECT_EQ(plain->currentIndex(), 0);
}

} // namespace
