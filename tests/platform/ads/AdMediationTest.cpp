#include "platform/ads/AdMediation.h"

#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIViewController.h"
#include "support/FakeURLOpener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string goodKey = "a7c2e9b1d4f60358c1e7a2d9b5f03c6e8a1d4b7e2c9f0635";

class RecordingDelegate final : public AdInterstitialDelegate {
public:
    void interstitialDidLoad(bool) override { events.push_back("load"); }
    void interstitialDidFailToLoad() override { events.push_back("fail"); }
    void interstitialWillPresent() override { events.push_back("present"); }
    void interstitialDidDismiss() override {
        events.push_back("dismiss");
        presenterFreeAtDismiss = !presenter.lock() || !presenter.lock()->presentedViewController();
    }
    std::vector<std::string> events;
    std::weak_ptr<UIViewController> presenter;
    bool presenterFreeAtDismiss = false;
};

class AdMediationTest : public testing::Test {
protected:
    void SetUp() override {
        AdMediation::resetForTesting();
        URLOpener::setShared(opener);
        driver.start(presenter);
        driver.settle();
        delegate->presenter = presenter;
    }
    void TearDown() override {
        presenter->dismissViewControllerAnimated(false);
        driver.settle();
        AdMediation::resetForTesting();
        URLOpener::setShared(nullptr);
    }

    void start(const std::string& key) {
        AdMediation::setAutocache(true, AdType::interstitial);
        AdMediation::setInterstitialDelegate(delegate);
        AdMediation::initialize(key, AdType::interstitial);
    }
    // The decoding thread hands its result back, then the fill delay runs out.
    void fill() {
        AdMediation::waitForBackgroundLoads();
        driver.advance(0);
        driver.advance(AdMediation::fillDelay());
    }
    void closeAfterCountdown() {
        driver.advance(5);
        ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("adCloseButton")));
        driver.settle();
    }

    TestDriver driver;
    std::shared_ptr<FakeURLOpener> opener = std::make_shared<FakeURLOpener>();
    std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(AdMediationTest, AGoodKeyCachesAnInterstitialAMomentAfterTheStart) {
    AdMediation::setFillDelay(2);
    start(goodKey);
    EXPECT_FALSE(AdMediation::isReady(AdType::interstitial));
    AdMediation::waitForBackgroundLoads();
    driver.advance(1.9);
    EXPECT_FALSE(AdMediation::isReady(AdType::interstitial));
    driver.advance(0.2);
    EXPECT_TRUE(AdMediation::isReady(AdType::interstitial));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"load"});
}

TEST_F(AdMediationTest, ABadKeyIsReportedOnceAndNoAdEverLoads) {
    for (std::string key : {"", "A7C2E9B1D4F60358C1E7A2D9B5F03C6E8A1D4B7E2C9F0635",
                            "a7c2e9b1d4f60358c1e7a2d9b5f03c6e8a1d4b7e2c9f063",
                            "a7c2e9b1d4f60358c1e7a2d9b5f03c6e8a1d4b7e2c9f0635 ",
                            "g7c2e9b1d4f60358c1e7a2d9b5f03c6e8a1d4b7e2c9f0635"}) {
        SCOPED_TRACE(key);
        AdMediation::resetForTesting();
        testing::internal::CaptureStderr();
        start(key);
        start(goodKey); // a second start changes nothing
        std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
        fill();
        driver.advance(10);
        EXPECT_FALSE(AdMediation::isReady(AdType::interstitial));
        EXPECT_FALSE(AdMediation::show(presenter, AdType::interstitial));
    }
    EXPECT_TRUE(AdMediation::isValidAppKey(goodKey));
}

TEST_F(AdMediationTest, WithoutAutomaticCachingNothingLoads) {
    AdMediation::setInterstitialDelegate(delegate);
    AdMediation::initialize(goodKey, AdType::interstitial);
    fill();
    EXPECT_FALSE(AdMediation::isReady(AdType::interstitial));
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(AdMediationTest, TheInterstitialCountsDownThenClosesAndTheNextOneIsCached) {
    AdMediation::setFillDelay(3);
    start(goodKey);
    fill();
    ASSERT_TRUE(AdMediation::show(presenter, AdType::interstitial));
    EXPECT_FALSE(AdMediation::isReady(AdType::interstitial));
    driver.advance(0.4); // the presentation; the countdown starts once it is on screen
    auto ad = presenter->presentedViewController();
    ASSERT_TRUE(ad);
    // Full window.
    EXPECT_EQ(driver.visibleFrame(*ad->view()), CGRectMake(0, 0, 390, 844));
    EXPECT_TRUE(driver.viewWithText("Реклама"));

    for (int left = 5; left > 0; --left) {
        SCOPED_TRACE(left);
        EXPECT_TRUE(driver.viewWithText(std::to_string(left)));
        EXPECT_FALSE(driver.viewWithIdentifier("adCloseButton"));
        driver.advance(1);
    }
    EXPECT_FALSE(driver.viewWithText("1"));
    auto close = driver.viewWithIdentifier("adCloseButton");
    ASSERT_TRUE(close);

    driver.tap(close);
    // Reported only after the dismissal animation.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"load", "present"}));
    driver.advance(0.4);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"load", "present", "dismiss"}));
    EXPECT_TRUE(delegate->presenterFreeAtDismiss);
    EXPECT_FALSE(AdMediation::isShowing());

    // The next one is decoded after the dismissal.
    fill();
    EXPECT_TRUE(AdMediation::isReady(AdType::interstitial));
}

TEST_F(AdMediationTest, ShowDoesNothingWhenItCannot) {
    start(goodKey);
    EXPECT_FALSE(AdMediation::show(presenter, AdType::interstitial)); // nothing ready
    fill();
    // The screen to present over already presents something.
    auto other = std::make_shared<UIViewController>();
    presenter->presentViewController(other, false);
    driver.settle();
    EXPECT_FALSE(AdMediation::show(presenter, AdType::interstitial));
    EXPECT_TRUE(AdMediation::isReady(AdType::interstitial));
    presenter->dismissViewControllerAnimated(false);
    driver.settle();

    ASSERT_TRUE(AdMediation::show(presenter, AdType::interstitial));
    // One on screen: another start, even over another screen, is refused.
    AdMediation::setReadyForTesting(AdType::interstitial, true);
    EXPECT_FALSE(AdMediation::show(other, AdType::interstitial));
    EXPECT_FALSE(AdMediation::show(nullptr, AdType::interstitial));
}

TEST_F(AdMediationTest, ATapOnThePictureOpensTheCompanionWhenTheDesktopCan) {
    AdMediation::setReadyForTesting(AdType::interstitial, true);
    ASSERT_TRUE(AdMediation::show(presenter, AdType::interstitial));
    driver.settle();
    auto picture = driver.viewWithIdentifier("adPicture");
    ASSERT_TRUE(picture);
    driver.tap(picture);
    EXPECT_TRUE(opener->openedURLs().empty());
    opener->installScheme("appstream");
    driver.tap(picture);
    ASSERT_EQ(opener->openedURLs().size(), 1u);
    EXPECT_EQ(opener->openedURLs()[0].rfind("appstream://", 0), 0u);
}

TEST_F(AdMediationTest, TheDelegateIsHeldWeakly) {
    std::weak_ptr<RecordingDelegate> weak = delegate;
    start(goodKey);
    delegate.reset();
    EXPECT_TRUE(weak.expired());
    fill(); // no one to tell: nothing breaks
    EXPECT_TRUE(AdMediation::isReady(AdType::interstitial));
}

} // namespace
