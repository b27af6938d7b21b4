#include "quiz/MarathonViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/backend/TestDriver.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/uikit/UIApplicationNotifications.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "quiz/ResultsViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

class MarathonViewControllerTest : public testing::Test {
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
        AppStats::shared().setTotalCorrectCount(0);
        AppStats::shared().setMarathonScore(0);
    }

    // The main menu with the marathon pushed over it, its countdown just started.
    std::shared_ptr<MarathonViewController> start() {
        auto menu = std::make_shared<UIViewController>();
        menu->setTitle("Меню");
        navigation = std::make_shared<UINavigationController>(menu);
        driver.start(navigation);
        auto marathon = std::make_shared<MarathonViewController>();
        navigation->pushViewController(marathon, false);
        return marathon;
    }

    // Taps a choice of the question in view and lets the pager come to rest.
    void answer(const std::shared_ptr<MarathonViewController>& marathon, bool right) {
        const Sign& sign = marathon->currentSign();
        std::string choice(right ? sign.name : sign.options[0]);
        ASSERT_TRUE(driver.tapText(choice)) << choice;
        // Until the next page is at rest, or the run is over.
        for (int frame = 0; frame < 30 && !marathon->acceptsAnswers() && !marathon->quizFinished();
             ++frame) {
            driver.advance(1.0 / 60);
        }
    }

    void answerRight(const std::shared_ptr<MarathonViewController>& marathon, int count) {
        for (int i = 0; i < count; ++i) {
            answer(marathon, true);
        }
    }

    TestDriver driver{{.size = {390, 844}, .scale = 2}};
    std::shared_ptr<RecordingReportSink> sink;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(MarathonViewControllerTest, CreationShufflesEverySignAndStartsNothing) {
    auto marathon = std::make_shared<MarathonViewController>();
    const auto& catalogue = AppData::shared().signs;
    ASSERT_EQ(marathon->signs().size(), catalogue.size());
    Strings ids, catalogueIds;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        ids.emplace_back(marathon->signs()[i].id);
        catalogueIds.emplace_back(catalogue[i].id);
    }
    EXPECT_NE(ids, catalogueIds);
    std::sort(ids.begin(), ids.end());
    std::sort(catalogueIds.begin(), catalogueIds.end());
    EXPECT_EQ(ids, catalogueIds);
    EXPECT_EQ(marathon->shuffledOptions().size(), catalogue.size());
    EXPECT_FALSE(marathon->timeLeft());
    EXPECT_FALSE(marathon->timeLeftTimer());
    EXPECT_EQ(marathon->title(), "");
    EXPECT_TRUE(sink->reports().empty());
}

// Each second's title lands on its second; the time-out comes one second after 00:00. The
// first question timed out stays unanswered and is all the review holds.
TEST_F(MarathonViewControllerTest, CountdownTitlesAndTimeOutOnTheFirstQuestion) {
    auto marathon = start();
    EXPECT_FALSE(marathon->containersScrollView()->isScrollEnabled());
    EXPECT_FALSE(marathon->indexCollectionView()->isUserInteractionEnabled());
    ASSERT_EQ(sink->reports().size(), 1u);
    EXPECT_EQ(sink->reports()[0].name, "start_quiz");
    EXPECT_EQ(sink->reports()[0].parameters->at("type"), "marathon");

    Strings titles{marathon->title()};
    for (int second = 1; second <= 10; ++second) {
        driver.advance(0.999);
        EXPECT_EQ(marathon->title(), titles.back()) << "early at " << second;
        driver.advance(0.001);
        titles.push_back(marathon->title());
    }
    EXPECT_EQ(titles, (Strings{"00:10", "00:09", "00:08", "00:07", "00:06", "00:05", "00:04",
                               "00:03", "00:02", "00:01", "00:00"}));
    EXPECT_FALSE(marathon->quizFinished());
    driver.advance(0.999);
    EXPECT_FALSE(marathon->quizFinished());
    driver.advance(0.001);

    ASSERT_TRUE(marathon->quizFinished());
    EXPECT_EQ(marathon->title(), "Время истекло");
    auto results = marathon->resultsViewController();
    EXPECT_EQ(results->resultsImage(), ResultsImage::timer);
    EXPECT_EQ(results->text(), "Рекорд не побит!");
    EXPECT_EQ(results->subtitle(), "Верных ответов: 0\nРекорд: 0");
    EXPECT_EQ(AppStats::shared().marathonScore(), 0);
    EXPECT_EQ(marathon->signs().size(), 1u);
    EXPECT_TRUE(marathon->selectedOption().empty());
    EXPECT_FALSE(marathon->containersScrollView()->isScrollEnabled());
    EXPECT_TRUE(marathon->indexCollectionView()->isUserInteractionEnabled());
    EXPECT_TRUE(driver.isVisible(*marathon->continueButton()));
    EXPECT_FALSE(marathon->timeLeftTimer());
    EXPECT_TRUE(std::dynamic_pointer_cast<MarathonViewController>(results->retryViewController()));

    // The question left open takes no answer now.
    EXPECT_FALSE(driver.tapText(std::string(marathon->currentSign().name)) &&
                 !marathon->selectedOption().empty());
    EXPECT_TRUE(marathon->selectedOption().empty());
}

// A tick that runs late does not push the later ones back.
TEST_F(MarathonViewControllerTest, ALateTickDoesNotDelayTheNextOnes) {
    auto marathon = start();
    driver.clock().advance(1.4); // the run loop was busy past the first second
    driver.advance(0);
    EXPECT_EQ(marathon->title(), "00:09");
    driver.advance(0.55);
    EXPECT_EQ(marathon->title(), "00:09");
    driver.advance(0.1); // 2.05 s from the start, 0.65 s after the late tick
    EXPECT_EQ(marathon->title(), "00:08");
}

TEST_F(MarathonViewControllerTest, EachRightAnswerRestartsTheCountdown) {
    auto marathon = start();
    driver.advance(7.2);
    EXPECT_EQ(marathon->title(), "00:03");
    ASSERT_TRUE(driver.tapText(std::string(marathon->currentSign().name)));
    const double restartedAt = driver.clock().uptime();
    EXPECT_EQ(marathon->title(), "00:10");
    driver.advance(restartedAt + 10.5 - driver.clock().uptime());
    EXPECT_EQ(marathon->currentIndex(), 1);
    EXPECT_EQ(marathon->title(), "00:00");
    EXPECT_FALSE(marathon->quizFinished());
    driver.advance(0.5);
    ASSERT_TRUE(marathon->quizFinished());
    EXPECT_EQ(marathon->resultsViewController()->resultsImage(), ResultsImage::record);
    EXPECT_EQ(marathon->signs().size(), 2u);
    EXPECT_TRUE(marathon->containersScrollView()->isScrollEnabled());
}

TEST_F(MarathonViewControllerTest, OutcomesAgainstTheStoredRecord) {
    struct Case {
        bool timeOut;
        int right;
        std::int64_t record;
        ResultsImage image;
        const char* text;
        const char* subtitle;
        const char* title;
        std::int64_t recordAfter;
    };
    const Case cases[] = {
        {false, 2, 4, ResultsImage::sad, "Рекорд не побит!", "Верных ответов: 2\nРекорд: 4",
         "Марафон завершен", 4},
        {false, 3, 3, ResultsImage::sad, "Рекорд не побит!", "Верных ответов: 3\nРекорд: 3",
         "Марафон завершен", 3},
        {false, 3, 2, ResultsImage::record, "Вы побили свой рекорд!", "Верных ответов: 3",
         "Марафон завершен", 3},
        {false, 0, 0, ResultsImage::sad, "Рекорд не побит!", "Верных ответов: 0\nРекорд: 0",
         "Марафон завершен", 0},
        {true, 2, 4, ResultsImage::timer, "Рекорд не побит!", "Верных ответов: 2\nРекорд: 4",
         "Время истекло", 4},
        {true, 2, 2, ResultsImage::timer, "Рекорд не побит!", "Верных ответов: 2\nРекорд: 2",
         "Время истекло", 2},
        {true, 2, 1, ResultsImage::record, "Вы побили свой рекорд!", "Верных ответов: 2",
         "Время истекло", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timeOut ? "time-out " : "wrong ") + std::to_string(c.right) +
                     " against " + std::to_string(c.record));
        AppStats::shared().setMarathonScore(c.record);
        auto marathon = start();
        answerRight(marathon, c.right);
        if (c.timeOut) {
            driver.advance(11);
        } else {
            answer(marathon, false);
        }
        ASSERT_TRUE(marathon->quizFinished());
        auto results = marathon->resultsViewController();
        EXPECT_EQ(results->resultsImage(), c.image);
        EXPECT_EQ(results->text(), c.text);
        EXPECT_EQ(results->subtitle(), c.subtitle);
        EXPECT_EQ(marathon->title(), c.title);
        EXPECT_EQ(AppStats::shared().marathonScore(), c.recordAfter);
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey("marathonScore"),
                  c.recordAfter);
        EXPECT_EQ(marathon->signs().size(), std::size_t(c.right + 1));
        EXPECT_EQ(marathon->containersScrollView()->isScrollEnabled(), c.right > 0);
        // The run is over: no tick is pending any more.
        EXPECT_FALSE(marathon->timeLeftTimer());
        driver.advance(2);
        EXPECT_EQ(marathon->title(), c.title);
    }
}

// An answer and the time-out falling due together decide the run once.
TEST_F(MarathonViewControllerTest, AnswerAndTimeOutInOneTurnGiveOneOutcome) {
    for (bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "answer first" : "time-out first");
        AppStats::shared().setMarathonScore(1);
        auto marathon = start();
        answerRight(marathon, 2);
        // The tap is due exactly when the time-out is: made before the time-out's timer, or
        // after it.
        auto tapWrong = [&marathon](NSTimer&) {
            const Sign& sign = marathon->currentSign();
            marathon->setSelectedOption(sign, std::string(sign.options[0]));
        };
        const double timeOutAt = marathon->timeLeftTimer()->fireTime() + 10;
        const double madeAt = timeOutAt - (answerFirst ? 1.5 : 0.5);
        driver.advance(madeAt - driver.clock().uptime());
        auto tap = NSTimer::scheduledTimerWithTimeInterval(timeOutAt - madeAt, false, tapWrong);
        driver.advance(2);
        ASSERT_TRUE(marathon->quizFinished());
        const bool answered = marathon->selectedOption().size() == 3;
        EXPECT_EQ(marathon->title(), answered ? "Марафон завершен" : "Время истекло");
        EXPECT_EQ(marathon->resultsViewController()->text(), "Вы побили свой рекорд!");
        EXPECT_EQ(marathon->resultsViewController()->subtitle(), "Верных ответов: 2");
        EXPECT_EQ(AppStats::shared().marathonScore(), 2);
        EXPECT_EQ(marathon->signs().size(), 3u);
    }
}

TEST_F(MarathonViewControllerTest, EverySignAnsweredRightStoresTheCountEvenWhenItIsTheRecord) {
    AppStats::shared().setMarathonScore(186);
    // Behind the store's back, so that only a fresh write can put 186 there again.
    NSUserDefaults::standardUserDefaults()->setInteger(5, "marathonScore");
    auto menu = std::make_shared<UIViewController>();
    navigation = std::make_shared<UINavigationController>(menu);
    driver.start(navigation);
    auto marathon = std::make_shared<MarathonViewController>();
    // All but the last question are answered through the quiz screen's entry for a tapped
    // choice while its pager is not laid out yet, so that each moves on without a page turn.
    marathon->loadViewIfNeeded();
    ASSERT_EQ(marathon->containersScrollView()->frame().size.width, 0);
    const auto count = static_cast<int>(marathon->signs().size());
    for (int i = 0; i + 1 < count; ++i) {
        const Sign& sign = marathon->currentSign();
        ASSERT_TRUE(marathon->setSelectedOption(sign, std::string(sign.name))) << i;
        ASSERT_EQ(marathon->currentIndex(), i + 1);
    }
    EXPECT_FALSE(marathon->quizFinished());
    navigation->pushViewController(marathon, false);
    driver.advance(0.5);
    EXPECT_EQ(marathon->title(), "00:10");
    answer(marathon, true);

    ASSERT_TRUE(marathon->quizFinished());
    EXPECT_EQ(marathon->title(), "Марафон пройден");
    auto results = marathon->resultsViewController();
    EXPECT_EQ(results->resultsImage(), ResultsImage::record);
    EXPECT_EQ(results->text(), "Вы ответили на все вопросы!");
    EXPECT_EQ(results->subtitle(), "Верных ответов: 186");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey("marathonScore"), 186);
    EXPECT_EQ(marathon->signs().size(), 186u);
}

// Leaving mid-run stops the countdown for good: the screen is released and no timer is left.
TEST_F(MarathonViewControllerTest, LeavingMidRunReleasesTheScreenAndItsTimer) {
    std::weak_ptr<MarathonViewController> weak;
    {
        auto marathon = start();
        weak = marathon;
        driver.advance(3.5);
    }
    navigation->popViewControllerAnimated(true);
    driver.advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(NSRunLoop::main().nextDueTime());
    EXPECT_EQ(navigation->topViewController()->title(), "Меню");
    EXPECT_EQ(AppStats::shared().marathonScore(), 0);
}

// A hidden window pauses the countdown, as the phone suspends the app; it goes on from where
// it stood once the window shows again.
TEST_F(MarathonViewControllerTest, HiddenWindowPausesTheCountdown) {
    auto marathon = start();
    auto& center = NSNotificationCenter::defaultCenter();
    driver.advance(3.6);
    EXPECT_EQ(marathon->title(), "00:07");
    center.postNotificationName(UIApplicationDidEnterBackgroundNotification);
    driver.advance(60);
    EXPECT_EQ(marathon->title(), "00:07");
    EXPECT_FALSE(marathon->quizFinished());

    center.postNotificationName(UIApplicationWillEnterForegroundNotification);
    driver.advance(0.399);
    EXPECT_EQ(marathon->title(), "00:07");
    driver.advance(0.001);
    EXPECT_EQ(marathon->title(), "00:06");
    driver.advance(6.999);
    EXPECT_FALSE(marathon->quizFinished());
    driver.advance(0.001);
    EXPECT_TRUE(marathon->quizFinished());
    EXPECT_EQ(marathon->title(), "Время истекло");

    // Once the run is over, hiding and showing change nothing.
    center.postNotificationName(UIApplicationDidEnterBackgroundNotification);
    center.postNotificationName(UIApplicationWillEnterForegroundNotification);
    EXPECT_FALSE(NSRunLoop::main().nextDueTime());
}

TEST_F(MarathonViewControllerTest, RetryOpensAFreshRunFromTheResults) {
    auto marathon = start();
    answer(marathon, false);
    std::weak_ptr<MarathonViewController> finished = marathon;
    ASSERT_TRUE(driver.tap(marathon->continueButton()));
    driver.advance(1);
    marathon.reset();
    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("retryButton")));
    driver.advance(1);
    EXPECT_TRUE(finished.expired());
    auto fresh = std::dynamic_pointer_cast<MarathonViewController>(navigation->topViewController());
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->quizFinished());
    EXPECT_EQ(fresh->title(), "00:09");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

} // namespace
