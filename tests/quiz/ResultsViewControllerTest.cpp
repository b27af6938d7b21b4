#include "quiz/ResultsViewController.h"

#include "platform/backend/TestDriver.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "ui/AppColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Stack = std::vector<std::string>;

// A stand-in for a finished quiz: classified as a quiz screen, it owns its results screen.
class FinishedQuiz : public UIViewController, public ClassifiedScreen {
public:
    explicit FinishedQuiz(std::string title) { setTitle(std::move(title)); }
    std::shared_ptr<ResultsViewController> results = std::make_shared<ResultsViewController>();
    ScreenClass screenClass() const override { return ScreenClass::scenario; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return ScreenClass::quiz; }
};

std::shared_ptr<UIViewController> plainScreen(std::string title) {
    auto screen = std::make_shared<UIViewController>();
    screen->setTitle(std::move(title));
    return screen;
}

class ResultsViewControllerTest : public testing::Test {
protected:
    TestDriver driver{{.size = {390, 844}, .scale = 2}};
    std::shared_ptr<UINavigationController> navigation;
    std::weak_ptr<FinishedQuiz> quiz;
    std::weak_ptr<ResultsViewController> results;
    std::weak_ptr<UIViewController> retry;

    // Shows `below...`, then a finished quiz with a filled results screen pushed above it.
    void showResults(std::vector<std::string> below, bool withRetry = true) {
        navigation = std::make_shared<UINavigationController>(plainScreen(below.at(0)));
        driver.start(navigation);
        for (std::size_t i = 1; i < below.size(); ++i) {
            navigation->pushViewController(plainScreen(below[i]), false);
        }
        auto finished = std::make_shared<FinishedQuiz>("Тест");
        finished->results->setResultsImage(ResultsImage::pointer);
        finished->results->setText("Осталось немного подучить!");
        finished->results->setSubtitle("Допущено ошибок: 2");
        if (withRetry) {
            auto fresh = plainScreen("Новый тест");
            retry = fresh;
            finished->results->setRetryViewController(fresh);
        }
        quiz = finished;
        results = finished->results;
        navigation->pushViewController(finished, false);
        navigation->pushViewController(finished->results, true);
        driver.settle();
    }

    Stack stack() const {
        Stack titles;
        for (const auto& screen : navigation->viewControllers()) {
            titles.push_back(screen->title());
        }
        return titles;
    }

    std::shared_ptr<UIButton> button(const char* identifier) const {
        return std::dynamic_pointer_cast<UIButton>(driver.viewWithIdentifier(identifier));
    }
};

TEST_F(ResultsViewControllerTest, CreationSetsTitleNavigationItemAndCloseItem) {
    ResultsViewController screen;
    EXPECT_EQ(screen.title(), "Результаты");
    const auto& item = screen.navigationItem();
    EXPECT_EQ(item.largeTitleDisplayMode(), UINavigationItem::LargeTitleDisplayMode::never);
    EXPECT_EQ(item.backButtonTitle(), "Результаты");
    EXPECT_EQ(item.backButtonDisplayMode(), UINavigationItem::BackButtonDisplayMode::generic);
    ASSERT_EQ(item.rightBarButtonItems().size(), 1u);
    EXPECT_EQ(item.rightBarButtonItem()->style(), UIBarButtonItemStyle::plain);
    EXPECT_EQ(item.rightBarButtonItem()->image(), UIImage::systemImageNamed("xmark"));
    EXPECT_FALSE(screen.resultsImage() || screen.text() || screen.subtitle() ||
                 screen.retryViewController());
    EXPECT_FALSE(screen.isViewLoaded());
}

TEST_F(ResultsViewControllerTest, ShowsItsFieldsWithRoundedButtons) {
    showResults({"Меню"});
    auto texts = driver.visibleTexts();
    for (const char* text : {"Осталось немного подучить!", "Допущено ошибок: 2", "Пройти заново",
                             "Посмотреть ответы", "Закрыть", "Результаты"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }

    auto picture = std::dynamic_pointer_cast<UIImageView>(driver.viewWithIdentifier("resultImage"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image(), UIImage::imageNamed("ResultPointer"));
    for (const char* identifier : {"retryButton", "showAnswersButton", "closeButton"}) {
        auto shown = button(identifier);
        ASSERT_TRUE(shown) << identifier;
        EXPECT_EQ(shown->layer().cornerRadius(), 12);
        EXPECT_TRUE(shown->layer().hasContinuousCorners());
        EXPECT_TRUE(shown->clipsToBounds());
    }
}

TEST_F(ResultsViewControllerTest, EachPictureHasItsAssetAndBorderTint) {
    struct Case {
        ResultsImage image;
        const char* asset;
        bool green;
    };
    const Case cases[] = {
        {ResultsImage::booksStand, "ResultBooksStand", false},
        {ResultsImage::cry, "ResultCry", false},
        {ResultsImage::pointer, "ResultPointer", true},
        {ResultsImage::record, "ResultRecord", true},
        {ResultsImage::sad, "ResultSad", false},
        {ResultsImage::thumbsDown, "ResultThumbsDown", false},
        {ResultsImage::thumbsUp, "ResultThumbsUp", true},
        {ResultsImage::timer, "ResultTimer", false},
    };
    showResults({"Меню"});
    auto screen = results.lock();
    auto border = std::dynamic_pointer_cast<UIImageView>(driver.viewWithIdentifier("resultBorder"));
    auto picture = std::dynamic_pointer_cast<UIImageView>(driver.viewWithIdentifier("resultImage"));
    ASSERT_TRUE(screen && border && picture);
    EXPECT_TRUE(border->image()->drawsAsTemplate());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        EXPECT_EQ(resultsImageName(c.image), c.asset);
        screen->setResultsImage(c.image);
        screen->reloadData();
        ASSERT_TRUE(picture->image());
        EXPECT_EQ(picture->image(), UIImage::imageNamed(c.asset));
        EXPECT_EQ(border->tintColor(), c.green ? appGreenColor() : appRedColor());
    }
}

TEST_F(ResultsViewControllerTest, EveryAppearanceShowsTheFieldsAsTheyAreThen) {
    showResults({"Меню"});
    driver.tap(button("showAnswersButton"));
    driver.settle();
    auto screen = results.lock();
    ASSERT_TRUE(screen);
    screen->setText("Вы побили свой рекорд!");
    screen->setSubtitle(std::nullopt);
    screen->setRetryViewController(nullptr);
    navigation->pushViewController(screen, true);
    driver.settle();

    EXPECT_TRUE(driver.viewWithText("Вы побили свой рекорд!"));
    EXPECT_FALSE(driver.viewWithText("Допущено ошибок: 2"));
    EXPECT_FALSE(driver.viewWithIdentifier("retryButton"));
    EXPECT_TRUE(driver.viewWithIdentifier("showAnswersButton"));
}

TEST_F(ResultsViewControllerTest, ShowAnswersReturnsToTheFinishedQuiz) {
    showResults({"Меню"});
    ASSERT_TRUE(driver.tap(button("showAnswersButton")));
    driver.settle();
    EXPECT_EQ(stack(), (Stack{"Меню", "Тест"}));
    EXPECT_FALSE(quiz.expired());
    EXPECT_FALSE(results.expired());
    EXPECT_FALSE(retry.expired());
}

// Retry and close from either opener: the finished quiz leaves the stack and is released, and
// so is the results screen it owned.
TEST_F(ResultsViewControllerTest, RetryAndCloseReplaceOrRemoveTheQuizAndReleaseIt) {
    struct Case {
        std::vector<std::string> below;
        const char* tap;
        Stack after;
    };
    const Case cases[] = {
        {{"Меню"}, "retryButton", {"Меню", "Новый тест"}},
        {{"Меню"}, "closeButton", {"Меню"}},
        {{"Меню"}, "closeBarButton", {"Меню"}},
        {{"Меню", "Темы"}, "retryButton", {"Меню", "Темы", "Новый тест"}},
        {{"Меню", "Темы"}, "closeButton", {"Меню", "Темы"}},
        {{"Меню", "Темы"}, "closeBarButton", {"Меню", "Темы"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tap) + " over " + std::to_string(c.below.size()));
        showResults(c.below);
        ASSERT_TRUE(driver.tap(driver.viewWithIdentifier(c.tap)));
        driver.settle();
        EXPECT_EQ(stack(), c.after);
        EXPECT_EQ(navigation->topViewController()->title(), c.after.back());
        EXPECT_TRUE(quiz.expired());
        EXPECT_TRUE(results.expired());
        // After retry the fresh quiz is held by the stack alone.
        if (std::string(c.tap) == "retryButton") {
            ASSERT_FALSE(retry.expired());
            navigation->popViewControllerAnimated(false);
            driver.settle();
        }
        EXPECT_TRUE(retry.expired());
    }
}

TEST_F(ResultsViewControllerTest, WithoutRetryQuizTheButtonIsHiddenAndTheOthersWork) {
    showResults({"Меню", "Темы"}, false);
    EXPECT_FALSE(driver.viewWithIdentifier("retryButton"));
    ASSERT_TRUE(driver.tap(button("closeButton")));
    driver.settle();
    EXPECT_EQ(stack(), (Stack{"Меню", "Темы"}));
    EXPECT_TRUE(quiz.expired());
    // Going back from the opener skips the closed quiz.
    navigation->popViewControllerAnimated(true);
    driver.settle();
    EXPECT_EQ(stack(), (Stack{"Меню"}));
}

// The stack edits touch only the quiz directly below this screen. In any other shape the
// actions only pop, and a tap that arrives once the screen has left the top does nothing.
TEST_F(ResultsViewControllerTest, StackOfAnotherShapeIsOnlyPopped) {
    navigation = std::make_shared<UINavigationController>(plainScreen("Меню"));
    driver.start(navigation);
    navigation->pushViewController(plainScreen("Темы"), false);
    auto screen = std::make_shared<ResultsViewController>();
    screen->setResultsImage(ResultsImage::thumbsUp);
    screen->setRetryViewController(plainScreen("Новый тест"));
    navigation->pushViewController(screen, false);
    driver.settle();

    screen->closeButtonTap();
    driver.settle();
    EXPECT_EQ(stack(), (Stack{"Меню", "Темы"}));

    navigation->pushViewController(screen, false);
    driver.settle();
    screen->retryButtonTap();
    driver.settle();
    EXPECT_EQ(stack(), (Stack{"Меню", "Темы"}));
    EXPECT_TRUE(screen->retryViewController());
}

TEST_F(ResultsViewControllerTest, SecondTapDuringThePopLeavesTheOpenerInPlace) {
    showResults({"Меню", "Темы"});
    auto screen = results.lock();
    ASSERT_TRUE(driver.tap(button("closeButton")));
    // The pop is still animating: the screen is no longer on the stack.
    screen->closeButtonTap();
    screen->closeBarButtonTap();
    screen->retryButtonTap();
    screen->showAnswersButtonTap();
    driver.settle();
    EXPECT_EQ(stack(), (Stack{"Меню", "Темы"}));
    screen.reset();
    EXPECT_TRUE(results.expired());
}

TEST_F(ResultsViewControllerTest, ActionsOutsideANavigationControllerDoNothing) {
    auto screen = std::make_shared<ResultsViewController>();
    screen->setRetryViewController(plainScreen("Новый тест"));
    driver.start(screen);
    screen->retryButtonTap();
    screen->closeButtonTap();
    screen->showAnswersButtonTap();
    EXPECT_TRUE(screen->retryViewController());
}

TEST_F(ResultsViewControllerTest, RendersInLightAndDarkAtBothWidths) {
    const char* folder = std::getenv("VORED_RENDER_DIR");
    if (!folder) {
        GTEST_SKIP() << "set VORED_RENDER_DIR to write the renders";
    }
    showResults({"Меню"});
    auto screen = results.lock();
    screen->setResultsImage(ResultsImage::timer);
    screen->setText("Рекорд не побит!");
    screen->setSubtitle("Верных ответов: 12\nРекорд: 40");
    screen->reloadData();
    for (CGFloat width : {320.0, 1200.0}) {
        for (auto style : {UIUserInterfaceStyle::light, UIUserInterfaceStyle::dark}) {
            driver.window().setSize({width, width < 500 ? 568.0 : 800.0});
            driver.window().setUserInterfaceStyle(style);
            driver.settle();
            auto name = "results-" + std::to_string(int(width)) +
                        (style == UIUserInterfaceStyle::dark ? "-dark" : "-light") + ".png";
            ASSERT_TRUE(driver.render(std::filesystem::path(folder) / name).ok());
        }
    }
}

} // namespace
