#pragma once

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/ads/AdMediation.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsConfiguration.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/backend/TestDriver.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/URLOpener.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/storekit/SKStoreReviewController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"
#include "prompts/AppDialogs.h"
#include "prompts/AppStore.h"
#include "services/AppAds.h"
#include "support/FakeURLOpener.h"
#include "ui/MainNavigationHost.h"
#include "ui/ScreenClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A screen that says which class it stands for. The navigation delegate reads only the
// classification, so these stand in for the quiz, results, practice list and main menu here.
class ClassedScreen final : public UIViewController, public ClassifiedScreen {
public:
    ClassedScreen(ScreenClass screenClass, std::optional<ScreenClass> base, std::string title)
        : screenClass_(screenClass)
        , base_(base) {
        setTitle(std::move(title));
    }

    ScreenClass screenClass() const override { return screenClass_; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return base_; }

private:
    ScreenClass screenClass_;
    std::optional<ScreenClass> base_;
};

inline std::shared_ptr<ClassedScreen> mainMenuScreen() {
    return std::make_shared<ClassedScreen>(ScreenClass::mainMenu, std::nullopt, "Знаки");
}
inline std::shared_ptr<ClassedScreen> practiceScreen() {
    return std::make_shared<ClassedScreen>(ScreenClass::practice, std::nullopt, "Тренировка");
}
inline std::shared_ptr<ClassedScreen> scenarioScreen() {
    return std::make_shared<ClassedScreen>(ScreenClass::scenario, ScreenClass::quiz, "Вопрос");
}
inline std::shared_ptr<ClassedScreen> marathonScreen() {
    return std::make_shared<ClassedScreen>(ScreenClass::marathon, ScreenClass::quiz, "Марафон");
}
inline std::shared_ptr<ClassedScreen> resultsScreen() {
    return std::make_shared<ClassedScreen>(ScreenClass::results, std::nullopt, "Результаты");
}
inline std::shared_ptr<ClassedScreen> settingsScreen() {
    return std::make_shared<ClassedScreen>(ScreenClass::settings, std::nullopt, "Настройки");
}

// The application delegate of these tests: it hosts the root navigation controller, as the
// shell's delegate does.
class TestHost final : public UIApplicationDelegate, public MainNavigationHost {
public:
    explicit TestHost(std::shared_ptr<UINavigationController> navigation)
        : navigation_(std::move(navigation)) {}
    std::shared_ptr<UINavigationController> rootNavigationController() const override {
        return navigation_;
    }

private:
    std::shared_ptr<UINavigationController> navigation_;
};

// A root navigation controller whose delegate is the shared AppDialogs, in a headless window,
// with the companion apps, analytics, the ad service and the prompt dates under the test's
// control.
class PromptTest : public ::testing::Test {
protected:
    static constexpr const char* tavrixScheme = "kovrel52.Tavrix";
    static constexpr const char* olvemarScheme = "kovrel52.Olvemar";

    explicit PromptTest(WindowConfiguration configuration = {})
        : driver(configuration) {}

    void SetUp() override {
        URLOpener::setShared(opener);
        Analytics::setShared(analytics);
        analytics->activate(
            *AnalyticsConfiguration::withAPIKey("8f14e45f-ceea-467f-a9c4-5b5a9c1d0e2b"));
        AdMediation::resetForTesting();
        AppAds::shared()->questionsCounter = 0;
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(
            SKStoreReviewController::requestDatesKey);
        auto store = AppStore::shared();
        store->productPresentationCompletion = nullptr;
        store->olvemarProductViewController->setDelegate(store);
        store->tavrixProductViewController->setDelegate(store);
        setCorrectCount(0);
        setDates(NSDate::distantPast());
    }

    void TearDown() override {
        if (navigation && navigation->presentedViewController()) {
            navigation->dismissViewControllerAnimated(false);
            driver.settle();
        }
        AdMediation::resetForTesting();
        auto application = UIApplication::sharedApplication();
        if (application->delegate() == host) {
            application->setDelegate(nullptr);
        }
        Analytics::setShared(nullptr);
        URLOpener::setShared(nullptr);
    }

    // Shows `root` in the root navigation controller and lets its first showing settle.
    void start(std::shared_ptr<UIViewController> root) {
        start(std::vector<std::shared_ptr<UIViewController>>{std::move(root)});
    }
    void start(std::vector<std::shared_ptr<UIViewController>> stack) {
        navigation = std::make_shared<UINavigationController>();
        navigation->setViewControllers(std::move(stack), false);
        navigation->setDelegate(AppDialogs::shared());
        host = std::make_shared<TestHost>(navigation);
        UIApplication::sharedApplication()->setDelegate(host);
        driver.start(navigation);
        driver.settle();
    }

    // The first `count` catalogue signs answered right, the others never answered.
    static void setCorrectCount(std::int64_t count) {
        AppStats::AnswerMap answers;
        const auto& signs = AppData::shared().signs;
        for (std::int64_t i = 0; i < count; ++i) {
            answers[std::string(signs.at(std::size_t(i)).id)] = 1;
        }
        AppStats::shared().setLastCorrectCount(std::move(answers));
        ASSERT_EQ(AppStats::shared().correctCount(), count);
    }

    static void setDates(NSDate date) {
        auto dialogs = AppDialogs::shared();
        dialogs->setReviewDate(date);
        dialogs->setTavrixDate(date);
        dialogs->setOlvemarDate(date);
    }

    // The prompt dialog on screen: the root of what the root navigation controller presents.
    std::shared_ptr<UIViewController> presentedDialog() const {
        auto presented = std::dynamic_pointer_cast<UINavigationController>(
            navigation->presentedViewController());
        return presented ? presented->viewControllers().front() : nullptr;
    }

    // The events reported, as "name:state".
    std::vector<std::string> events() const {
        analytics->flush();
        std::vector<std::string> result;
        for (const auto& report : sink->reports()) {
            if (report.kind != AnalyticsReport::Kind::event) {
                continue;
            }
            std::string entry = report.name;
            if (report.parameters) {
                for (const auto& [key, value] : *report.parameters) {
                    entry += ":" + value;
                }
            }
            result.push_back(entry);
        }
        return result;
    }

    std::shared_ptr<FakeURLOpener> opener = std::make_shared<FakeURLOpener>();
    std::shared_ptr<RecordingReportSink> sink = std::make_shared<RecordingReportSink>();
    std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>(sink);
    TestDriver driver;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<TestHost> host;
};
