#include "shell/AppDelegate.h"

#include "platform/ads/AdMediation.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/backend/TestDriver.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "prompts/AppDialogs.h"
#include "prompts/AppStore.h"
#include "services/AppAds.h"
#include "shell/MainNavigationController.h"
#include "shell/MainTableViewController.h"
#include "ui/LayoutGuideInsets.h"
#include "ui/MainNavigationHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// What the launch had done when analytics activation asked about the companion apps.
struct LaunchSnapshot {
    bool storeSheetsLoading = false;
    bool windowExisted = true;
};

// Analytics activation asks whether the companion apps are installed: the moment to look.
class SnapshotOpener final : public URLOpener {
public:
    bool canOpenURL(const NSURL&) override {
        if (!snapshot) {
            auto store = AppStore::shared();
            auto loading = SKStoreProductViewController::State::loading;
            auto delegate = std::dynamic_pointer_cast<AppDelegate>(
                UIApplication::sharedApplication()->delegate());
            snapshot = LaunchSnapshot{store->olvemarProductViewController->state() == loading &&
                                          store->tavrixProductViewController->state() == loading,
                                      delegate && delegate->window() != nullptr};
        }
        return false;
    }
    bool openURL(const NSURL&) override { return false; }

    std::optional<LaunchSnapshot> snapshot;
};

class AppDelegateTest : public testing::Test {
protected:
    void SetUp() override {
        AdMediation::resetForTesting();
        URLOpener::setShared(opener);
        Analytics::setShared(analytics);
        AppDelegate::registerClass();
    }
    void TearDown() override {
        SKStoreProductViewController::waitForBackgroundLoads();
        AdMediation::resetForTesting();
        Analytics::setShared(nullptr);
        URLOpener::setShared(nullptr);
    }

    std::shared_ptr<SnapshotOpener> opener = std::make_shared<SnapshotOpener>();
    std::shared_ptr<Analytics> analytics =
        std::make_shared<Analytics>(std::make_shared<RecordingReportSink>());
};

TEST_F(AppDelegateTest, LaunchLoadsTheStorePagesThenActivatesAnalyticsThenShowsTheMenu) {
    TestDriver driver;
    ASSERT_EQ(driver.startApplication(AppDelegate::className), 0);

    ASSERT_TRUE(opener->snapshot);
    EXPECT_TRUE(opener->snapshot->storeSheetsLoading);
    EXPECT_FALSE(opener->snapshot->windowExisted);
    EXPECT_TRUE(analytics->isActivated());

    const auto& delegate = appDelegateShared();
    EXPECT_EQ(delegate, UIApplication::sharedApplication()->delegate());
    EXPECT_EQ(&appDelegateShared(), &delegate); // the same reference every time
    EXPECT_EQ(&mainNavigationHost(), delegate.get());
    EXPECT_EQ(delegate->rootNavigationController(), delegate->mainNavigationController);
    ASSERT_TRUE(delegate->window());
    EXPECT_EQ(delegate->window(), driver.keyWindow());
    EXPECT_EQ(delegate->window()->bounds(), UIScreen::mainScreen()->bounds());
    EXPECT_EQ(delegate->window()->rootViewController(), delegate->mainNavigationController);

    auto& navigation = *delegate->mainNavigationController;
    EXPECT_TRUE(std::dynamic_pointer_cast<MainTableViewController>(navigation.topViewController()));
    EXPECT_TRUE(navigation.navigationBar()->prefersLargeTitles());
    EXPECT_EQ(navigation.delegate().lock(), AppDialogs::shared());
    EXPECT_TRUE(driver.viewWithText("Vored"));

    // Both sheets have the store as delegate and the three parameters.
    auto store = AppStore::shared();
    for (const auto& sheet :
         {store->olvemarProductViewController, store->tavrixProductViewController}) {
        EXPECT_EQ(sheet->delegate().lock(), store);
        EXPECT_EQ(sheet->parameters().size(), 3u);
    }
}

TEST_F(AppDelegateTest, TheAdServiceStartsAFractionOfASecondAfterTheMenuFirstShows) {
    TestDriver driver;
    driver.startApplication(AppDelegate::className);
    EXPECT_FALSE(AdMediation::isInitialized());
    driver.advance(0.29);
    EXPECT_FALSE(AdMediation::isInitialized());
    driver.advance(0.02);
    EXPECT_TRUE(AdMediation::isInitialized());
    EXPECT_TRUE(AdMediation::isAutocacheEnabled(AdType::interstitial));

    // The configured key is accepted: an interstitial is cached a moment later.
    AdMediation::waitForBackgroundLoads();
    driver.advance(0);
    driver.advance(AdMediation::fillDelay());
    EXPECT_TRUE(AdMediation::isReady(AdType::interstitial));
}

TEST_F(AppDelegateTest, TheBarFollowsTheReadableColumnInTheRegularWidth) {
    TestDriver driver({.size = {1200, 800}});
    driver.startApplication(AppDelegate::className);
    auto navigation = appDelegateShared()->mainNavigationController;
    driver.settle();
    auto insets = insetsInOwningView(navigation->view()->readableContentGuide());
    ASSERT_TRUE(insets);
    ASSERT_GT(insets->left, 100); // a column narrower than the window
    UIEdgeInsets bar = navigation->navigationBar()->layoutMargins();
    EXPECT_EQ(bar.left, insets->left);
    EXPECT_EQ(bar.right, insets->right);
    EXPECT_EQ(navigation->layout().leftMargin, insets->left);

    // Narrowed to the compact width, the bar takes the view's own margins.
    driver.window().setSize({390, 800});
    driver.settle();
    UIEdgeInsets margins = navigation->view()->layoutMargins();
    bar = navigation->navigationBar()->layoutMargins();
    EXPECT_EQ(bar.left, margins.left);
    EXPECT_EQ(bar.right, margins.right);
}

TEST_F(AppDelegateTest, EqualLayoutsSetTheBarMarginsOnlyOnce) {
    TestDriver driver;
    driver.startApplication(AppDelegate::className);
    auto navigation = appDelegateShared()->mainNavigationController;
    auto& bar = navigation->navigationBar();
    UIEdgeInsets before = bar->layoutMargins();

    navigation->setLayout({100, 100});
    UIEdgeInsets after = bar->layoutMargins();
    EXPECT_EQ(after.left, 100);
    EXPECT_EQ(after.right, 100);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);

    // Something else moves the bar's margins; an equal pair does not put them back.
    bar->setLayoutMargins({1, 2, 3, 4});
    navigation->setLayout({100, 100});
    EXPECT_EQ(bar->layoutMargins(), (UIEdgeInsets{1, 2, 3, 4}));
    navigation->setLayout({100, 90});
    EXPECT_EQ(bar->layoutMargins(), (UIEdgeInsets{1, 100, 3, 90}));
}

TEST(AppDelegateDeathTest, UnsupportedInitialisersAndAForeignDelegateStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(MainNavigationController(std::make_shared<UIViewController>()), "Fatal error");
    EXPECT_DEATH(MainNavigationController("MainNavigationController", nullptr), "Fatal error");
    EXPECT_DEATH(
        {
            UIApplication::sharedApplication()->setDelegate(nullptr);
            appDelegateShared();
        },
        "Fatal error");
}

} // namespace
