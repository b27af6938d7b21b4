#include "quiz/ScenarioViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppSettings.h"
#include "catalogue/AppStats.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "quiz/ResultsViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Ids = std::vector<std::string>;
using Kind = Scenario::Kind;

Ids idsOf(const std::vector<Sign>& signs) {
    Ids ids;
    for (const auto& sign : signs) {
        ids.emplace_back(sign.id);
    }
    return ids;
}

Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

const Sign& catalogueSign(std::string_view id) {
    for (const Sign& sign : AppData::shared().signs) {
        if (sign.id == id) {
            return sign;
        }
    }
    throw std::runtime_error("no sign " + std::string(id));
}

std::vector<Sign> firstSignsOfTopic(int topic, std::size_t count) {
    std::vector<Sign> signs;
    for (const Sign& sign : AppData::shared().signs) {
        if (sign.topic.index == topic && signs.size() < count) {
            signs.push_back(sign);
        }
    }
    return signs;
}

std::shared_ptr<UIViewController> plainScreen(std::string title) {
    auto screen = std::make_shared<UIViewController>();
    screen->setTitle(std::move(title));
    return screen;
}

// Progress and settings start empty for each test; analytics reports are recorded.
class ScenarioViewControllerTest : public testing::Test {
protected:
    void SetUp() override {
        resetProgress();
        sink = std::make_shared<RecordingReportSink>();
        auto analytics = std::make_shared<Analytics>(sink);
        analytics->activate(
            *AnalyticsConfiguration::withAPIKey("00000000-0000-4000-8000-000000000000"));
        Analytics::setShared(analytics);
    }
    void TearDown() override {
        resetProgress();
        Analytics::setShared(nullptr);
    }
    static void resetProgress() {
        AppStats::shared().setLastCorrectCount({});
        AppStats::shared().setFavorites({});
        AppStats::shared().setTotalCorrectCount(0);
        AppSettings::shared().setOrderSigns(false);
    }

    Ids startQuizTypes() const {
        Ids types;
        for (const auto& report : sink->reports()) {
            if (report.name == "start_quiz") {
                types.push_back(report.parameters->at("type"));
            }
        }
        return types;
    }

    // Shows `opener`, with the quiz pushed over it.
    void show(const std::shared_ptr<ScenarioViewController>& quiz,
              const std::vector<std::string>& opener = {"Меню"}) {
        navigation = std::make_shared<UINavigationController>(plainScreen(opener.at(0)));
        driver.start(navigation);
        for (std::size_t i = 1; i < opener.size(); ++i) {
            navigation->pushViewController(plainScreen(opener[i]), false);
        }
        navigation->pushViewController(quiz, true);
        driver.settle();
    }

    // Taps a choice of the question in view, as the learner does.
    void answer(const std::shared_ptr<ScenarioViewController>& quiz, bool right) {
        const Sign& sign = quiz->currentSign();
        std::string choice(right ? sign.name : sign.options[0]);
        ASSERT_TRUE(driver.tapText(choice)) << choice;
        driver.settle();
    }

    bool continueShown(const ScenarioViewController& quiz) const {
        return driver.isVisible(*quiz.continueButton());
    }

    Ids stack() const {
        Ids titles;
        for (const auto& screen : navigation->viewControllers()) {
            titles.push_back(screen->title());
        }
        return titles;
    }

    TestDriver driver{{.size = {390, 844}, .scale = 2}};
    std::shared_ptr<RecordingReportSink> sink;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(ScenarioViewControllerTest, TitlesSignsAndOrders) {
    auto& stats = AppStats::shared();
    stats.setLastCorrectCount({{"1.1", 0}, {"2.1", 3}, {"3.1", 0}, {"no.such", 0}});
    stats.setFavorites({"3.1", "1.1"});
    auto part = firstSignsOfTopic(5, 20);
    std::reverse(part.begin(), part.end());
    Ids catalogue = idsOf(AppData::shared().signs);

    for (bool orderSigns : {true, false}) {
        SCOPED_TRACE(orderSigns ? "order on" : "order off");
        AppSettings::shared().setOrderSigns(orderSigns);

        auto topic =
            ScenarioViewController::create(Scenario::topic("Знаки особых предписаний", part));
        ASSERT_TRUE(topic);
        EXPECT_EQ(topic->title(), "Знаки особых предписаний");
        EXPECT_EQ(sorted(idsOf(topic->signs())), sorted(idsOf(part)));
        // Twenty signs land in the order passed by chance once in 20! shuffles.
        EXPECT_EQ(idsOf(topic->signs()) == idsOf(part), orderSigns);
        EXPECT_EQ(idsOf(topic->scenario().topicSigns()), idsOf(part));

        auto all = ScenarioViewController::create(Scenario::all());
        ASSERT_TRUE(all);
        EXPECT_EQ(all->title(), "Все знаки");
        EXPECT_EQ(sorted(idsOf(all->signs())), sorted(catalogue));
        EXPECT_EQ(idsOf(all->signs()) == catalogue, orderSigns);

        auto mistakes = ScenarioViewController::create(Scenario::mistakes());
        ASSERT_TRUE(mistakes);
        EXPECT_EQ(mistakes->title(), "Мои ошибки");
        EXPECT_EQ(sorted(idsOf(mistakes->signs())), (Ids{"1.1", "3.1"}));

        auto favorites = ScenarioViewController::create(Scenario::favorites());
        ASSERT_TRUE(favorites);
        EXPECT_EQ(favorites->title(), "Избранное");
        EXPECT_EQ(idsOf(favorites->signs()), (Ids{"1.1", "3.1"}));

        // Every sign has its four choices ready.
        for (const auto& screen : {topic, all, mistakes, favorites}) {
            for (const auto& sign : screen->signs()) {
                EXPECT_EQ(screen->shuffledOptions().at(std::string(sign.id)).size(), 4u);
            }
        }
    }
}

TEST_F(ScenarioViewControllerTest, MistakesAreShuffledEvenWithCatalogueOrder) {
    AppStats::AnswerMap streaks;
    Ids wrong;
    for (const auto& sign : firstSignsOfTopic(1, 30)) {
        streaks[std::string(sign.id)] = 0;
        wrong.emplace_back(sign.id);
    }
    AppStats::shared().setLastCorrectCount(streaks);
    AppSettings::shared().setOrderSigns(true);
    auto mistakes = ScenarioViewController::create(Scenario::mistakes());
    ASSERT_TRUE(mistakes);
    EXPECT_EQ(sorted(idsOf(mistakes->signs())), sorted(wrong));
    EXPECT_NE(idsOf(mistakes->signs()), wrong);
}

TEST_F(ScenarioViewControllerTest, NoScreenForEmptyMistakesOrFavourites) {
    // A fresh installation: nothing answered, nothing favoured.
    EXPECT_FALSE(ScenarioViewController::create(Scenario::mistakes()));
    EXPECT_FALSE(ScenarioViewController::create(Scenario::favorites()));
    // Signs answered right are no mistakes; unknown ids are no favourites.
    AppStats::shared().setLastCorrectCount({{"1.1", 2}, {"no.such", 0}});
    AppStats::shared().setFavorites({"no.such"});
    EXPECT_FALSE(ScenarioViewController::create(Scenario::mistakes()));
    EXPECT_FALSE(ScenarioViewController::create(Scenario::favorites()));
    EXPECT_TRUE(ScenarioViewController::create(Scenario::all()));
    EXPECT_TRUE(ScenarioViewController::create(Scenario::topic("Пусто", {})));
}

TEST_F(ScenarioViewControllerTest, StartIsReportedWhenShownNotWhenCreated) {
    AppStats::shared().setFavorites({"1.1", "2.1"});
    auto quiz = ScenarioViewController::create(Scenario::favorites());
    ASSERT_TRUE(quiz);
    EXPECT_TRUE(startQuizTypes().empty());
    show(quiz);
    EXPECT_EQ(startQuizTypes(), (Ids{"favorites"}));
    EXPECT_TRUE(quiz->containersScrollView()->isScrollEnabled());
    EXPECT_TRUE(quiz->indexCollectionView()->isUserInteractionEnabled());
}

TEST_F(ScenarioViewControllerTest, MistakesQuizAnsweredRightHasNoRetry) {
    AppStats::shared().setLastCorrectCount({{"2.1", 0}});
    auto quiz = ScenarioViewController::create(Scenario::mistakes());
    ASSERT_TRUE(quiz);
    show(quiz);
    EXPECT_FALSE(quiz->containersScrollView()->isScrollEnabled());

    answer(quiz, true);

    EXPECT_TRUE(quiz->quizFinished());
    EXPECT_EQ(quiz->title(), "Тренировка завершена");
    auto results = quiz->resultsViewController();
    EXPECT_EQ(results->resultsImage(), ResultsImage::thumbsUp);
    EXPECT_EQ(results->text(), "Все вопросы пройдены!");
    EXPECT_EQ(results->subtitle(), "Допущено ошибок: 0");
    EXPECT_FALSE(results->retryViewController());
    EXPECT_TRUE(continueShown(*quiz));

    ASSERT_TRUE(driver.tap(quiz->continueButton()));
    driver.settle();
    EXPECT_EQ(navigation->topViewController(), results);
    EXPECT_TRUE(driver.viewWithText("Все вопросы пройдены!"));
    EXPECT_FALSE(driver.viewWithIdentifier("retryButton"));
    // The prepared retries were never shown, so only this quiz reported its start.
    EXPECT_EQ(startQuizTypes(), (Ids{"mistakes"}));
}

TEST_F(ScenarioViewControllerTest, RightAnswersMoveOnAndWrongOnesWaitForContinue) {
    AppSettings::shared().setOrderSigns(true);
    auto quiz = ScenarioViewController::create(
        Scenario::topic("Предупреждающие знаки", firstSignsOfTopic(1, 3)));
    show(quiz);

    answer(quiz, true);
    EXPECT_EQ(quiz->currentIndex(), 1);
    EXPECT_FALSE(continueShown(*quiz));

    answer(quiz, false);
    EXPECT_EQ(quiz->currentIndex(), 1);
    EXPECT_TRUE(continueShown(*quiz));
    EXPECT_FALSE(quiz->quizFinished());

    ASSERT_TRUE(driver.tap(quiz->continueButton()));
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 2);

    // A wrong answer to the last open question grades at once.
    answer(quiz, false);
    EXPECT_TRUE(quiz->quizFinished());
    auto results = quiz->resultsViewController();
    EXPECT_EQ(results->resultsImage(), ResultsImage::pointer);
    EXPECT_EQ(results->text(), "Осталось немного подучить!");
    EXPECT_EQ(results->subtitle(), "Допущено ошибок: 2");
    EXPECT_TRUE(continueShown(*quiz));

    // The retry quiz is the same part again, built now and kept in order.
    auto retry = std::dynamic_pointer_cast<ScenarioViewController>(results->retryViewController());
    ASSERT_TRUE(retry);
    EXPECT_EQ(idsOf(retry->signs()), idsOf(firstSignsOfTopic(1, 3)));
    EXPECT_TRUE(retry->selectedOption().empty());
}

TEST_F(ScenarioViewControllerTest, TopicPartWithoutMistakesIsPassed) {
    auto quiz = ScenarioViewController::create(
        Scenario::topic("Знаки приоритета", {catalogueSign("2.1"), catalogueSign("2.4")}));
    show(quiz);
    answer(quiz, true);
    answer(quiz, true);
    ASSERT_TRUE(quiz->quizFinished());
    EXPECT_EQ(quiz->resultsViewController()->resultsImage(), ResultsImage::thumbsUp);
    EXPECT_EQ(quiz->resultsViewController()->text(), "Тема успешно пройдена!");
}

// The results screen's actions on real quizzes, from the main menu and from the practice list:
// the finished quiz leaves the stack and is released.
TEST_F(ScenarioViewControllerTest, ResultsActionsFromEitherOpenerReleaseTheQuiz) {
    struct Case {
        Ids opener;
        const char* tap;
        Ids after;
    };
    const Case cases[] = {
        {{"Меню"}, "showAnswersButton", {"Меню", "Ваши ответы"}},
        {{"Меню"}, "retryButton", {"Меню", "Знаки приоритета"}},
        {{"Меню"}, "closeButton", {"Меню"}},
        {{"Меню", "Темы"}, "showAnswersButton", {"Меню", "Темы", "Ваши ответы"}},
        {{"Меню", "Темы"}, "retryButton", {"Меню", "Темы", "Знаки приоритета"}},
        {{"Меню", "Темы"}, "closeBarButton", {"Меню", "Темы"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tap) + " over " + c.opener.back());
        std::weak_ptr<ScenarioViewController> finished;
        std::weak_ptr<UIViewController> retry;
        {
            auto quiz = ScenarioViewController::create(
                Scenario::topic("Знаки приоритета", {catalogueSign("2.1")}));
            finished = quiz;
            show(quiz, c.opener);
            answer(quiz, false);
            retry = quiz->resultsViewController()->retryViewController();
            ASSERT_TRUE(driver.tap(quiz->continueButton()));
            driver.settle();
        }
        ASSERT_TRUE(driver.tap(driver.viewWithIdentifier(c.tap)));
        driver.settle();
        EXPECT_EQ(stack(), c.after);
        const bool kept = std::string(c.tap) == "showAnswersButton";
        EXPECT_EQ(finished.expired(), !kept);
        if (std::string(c.tap) == "retryButton") {
            EXPECT_EQ(navigation->topViewController(), retry.lock());
        }
    }
}

// Going back from one quiz and opening another in the same window lays the new one out and
// takes its answers.
TEST_F(ScenarioViewControllerTest, AQuizOpenedAfterAnotherWasLeftWorks) {
    auto first = ScenarioViewController::create(
        Scenario::topic("Предупреждающие знаки", {catalogueSign("1.1")}));
    show(first);
    navigation->popViewControllerAnimated(false);
    driver.settle();
    first.reset();

    auto second = ScenarioViewController::create(
        Scenario::topic("Предупреждающие знаки", {catalogueSign("1.2")}));
    navigation->pushViewController(second, true);
    driver.settle();
    answer(second, true);
    EXPECT_TRUE(second->quizFinished());
}

} // namespace
