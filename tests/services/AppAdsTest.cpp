#include "services/AppAds.h"

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/ads/AdMediation.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "ui/MainNavigationHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// The application as the layers below the shell see it: a delegate that hosts the root
// navigation controller.
class HostDelegate final : public UIApplicationDelegate, public MainNavigationHost {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        window_ = std::make_shared<UIWindow>();
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }
    std::shared_ptr<UINavigationController> rootNavigationController() const override {
        return navigation_;
    }

private:
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UINavigationController> navigation_ =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
};

void setCorrectCount(std::int64_t count) {
    AppStats::AnswerMap answers;
    const auto& signs = AppData::shared().signs;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        answers[std::string(signs[i].id)] = std::int64_t(i) < count ? 1 : 0;
    }
    AppStats::shared().setLastCorrectCount(std::move(answers));
    ASSERT_EQ(AppStats::shared().correctCount(), count);
}

class AppAdsTest : public testing::Test {
protected:
    void SetUp() override {
        AdMediation::resetForTesting();
        UIApplication::registerDelegateClass<HostDelegate>("AppAdsTestDelegate");
        driver.startApplication("AppAdsTestDelegate");
        navigation = mainNavigationHost().rootNavigationController();
        AppAds::shared()->questionsCounter = 0;
    }
    void TearDown() override {
        navigation->dismissViewControllerAnimated(false);
        driver.settle();
        AdMediation::resetForTesting();
        AppAds::shared()->questionsCounter = 0;
    }

    TestDriver driver;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(AppAdsTest, ShowsAnInterstitialOnceTheThresholdForTheLearnersLevelIsReached) {
    struct Case {
        std::int64_t correctCount;
        std::int64_t counter;
        bool ready;
        bool shown;
    };
    const Case cases[] = {
        {39, 39, true, false},  {39, 40, true, true},   {40, 19, true, false},
        {40, 20, true, true},   {0, 39, true, false},   {186, 20, true, true},
        {186, 500, true, true}, {39, 41, false, false}, {40, 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "correct " << c.correctCount << ", counter " << c.counter
                                        << ", ready " << c.ready);
        setCorrectCount(c.correctCount);
        AdMediation::setReadyForTesting(AdType::interstitial, c.ready);
        auto ads = AppAds::shared();
        ads->questionsCounter = c.counter;
        ads->showInterstitialIfNeeded();
        EXPECT_EQ(navigation->presentedViewController() != nullptr, c.shown);
        // The check never changes the counter.
        EXPECT_EQ(ads->questionsCounter, c.counter);
        navigation->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(AppAdsTest, WithNothingReadyTheCounterKeepsGrowingUntilOneIs) {
    setCorrectCount(0);
    auto ads = AppAds::shared();
    ads->questionsCounter = 45;
    ads->showInterstitialIfNeeded();
    EXPECT_FALSE(navigation->presentedViewController());
    ads->questionsCounter += 3;
    AdMediation::setReadyForTesting(AdType::interstitial, true);
    ads->showInterstitialIfNeeded();
    EXPECT_TRUE(navigation->presentedViewController());
    EXPECT_EQ(ads->questionsCounter, 48);
}

TEST_F(AppAdsTest, TheDismissalOfAnInterstitialResetsTheCounter) {
    setCorrectCount(0);
    auto ads = AppAds::shared();
    AdMediation::setInterstitialDelegate(ads);
    AdMediation::setReadyForTesting(AdType::interstitial, true);
    ads->questionsCounter = 57;
    ads->showInterstitialIfNeeded();
    ASSERT_TRUE(navigation->presentedViewController());
    driver.advance(0.5);
    driver.advance(5);
    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("adCloseButton")));
    EXPECT_EQ(ads->questionsCounter, 57); // still on screen: the dismissal animation runs
    driver.advance(0.5);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(ads->questionsCounter, 0);

    // The next interstitial needs the full threshold again.
    AdMediation::setReadyForTesting(AdType::interstitial, true);
    ads->questionsCounter = 39;
    ads->showInterstitialIfNeeded();
    EXPECT_FALSE(navigation->presentedViewController());
}

} // namespace
