#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A screen with one button that counts its taps and records the size classes it is told of.
class ButtonScreen : public UIViewController {
public:
    void viewDidLoad() override {
        setTitle("Экран");
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setFrame(CGRectMake(20, 200, 200, 44));
        button->setTitle("Нажми", UIControlStateNormal);
        button->addTarget(
            std::weak_ptr<void>(), [this](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
        view()->addSubview(button);
    }
    void traitCollectionDidChange(const UITraitCollection* previous) override {
        UIViewController::traitCollectionDidChange(previous);
        sizeClasses.push_back(traitCollection().horizontalSizeClass);
    }

    int taps = 0;
    std::vector<UIUserInterfaceSizeClass> sizeClasses;
};

// What the test delegate saw while launching, kept where the test can read it.
struct LaunchRecord {
    int launches = 0;
    bool windowHadScreenBounds = false;
    std::weak_ptr<ButtonScreen> screen;
};
LaunchRecord launchRecord;

class ButtonAppDelegate : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        ++launchRecord.launches;
        auto screen = std::make_shared<ButtonScreen>();
        launchRecord.screen = screen;
        window_ = std::make_shared<UIWindow>();
        launchRecord.windowHadScreenBounds = window_->bounds() == UIScreen::mainScreen()->bounds();
        window_->setRootViewController(std::make_shared<UINavigationController>(screen));
        window_->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

TEST(TestDriverApplicationTest, StartsAViewControllerInAKeyWindowAndTapsIt) {
    TestDriver driver;
    auto screen = std::make_shared<ButtonScreen>();
    driver.start(screen, CGSize{375, 667}, 2);

    auto window = driver.keyWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->bounds(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(screen->view()->frame(), window->bounds());
    EXPECT_DOUBLE_EQ(screen->traitCollection().displayScale, 2);
    EXPECT_EQ(screen->appearanceState(), UIViewController::AppearanceState::appeared);

    EXPECT_TRUE(driver.tapText("Нажми"));
    EXPECT_EQ(screen->taps, 1);
    driver.tap(CGPoint{300, 600}); // away from the button
    EXPECT_EQ(screen->taps, 1);
}

TEST(TestDriverApplicationTest, StartApplicationLaunchesTheDelegateAsTheProgramDoes) {
    UIApplication::registerDelegateClass<ButtonAppDelegate>("ButtonAppDelegate");
    launchRecord = {};
    {
        TestDriver driver({.userInterfaceStyle = UIUserInterfaceStyle::dark});
        EXPECT_EQ(driver.startApplication("ButtonAppDelegate", CGSize{390, 844}, 3), 0);

        EXPECT_EQ(launchRecord.launches, 1);
        EXPECT_TRUE(launchRecord.windowHadScreenBounds);
        auto application = UIApplication::sharedApplication();
        auto delegate = application->delegate();
        ASSERT_TRUE(delegate);
        auto window = delegate->window();
        EXPECT_EQ(application->keyWindow(), window);
        EXPECT_EQ(driver.keyWindow(), window);
        EXPECT_FALSE(window->isHidden());
        EXPECT_EQ(window->bounds(), CGRectMake(0, 0, 390, 844));
        EXPECT_EQ(window->traitCollection().userInterfaceStyle, UIUserInterfaceStyle::dark);
        EXPECT_DOUBLE_EQ(window->traitCollection().displayScale, 3);

        // The root screen shows, under its navigation bar, and takes taps.
        auto screen = launchRecord.screen.lock();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->appearanceState(), UIViewController::AppearanceState::appeared);
        EXPECT_TRUE(driver.viewWithText("Экран"));
        EXPECT_TRUE(driver.tapText("Нажми"));
        EXPECT_EQ(screen->taps, 1);
    }
    // The driver lets the application go with it: nothing outlives the test.
    EXPECT_FALSE(UIApplication::sharedApplication()->delegate());
    EXPECT_FALSE(UIApplication::sharedApplication()->keyWindow());
    EXPECT_FALSE(UIApplication::runLoopDriver());
    EXPECT_TRUE(launchRecord.screen.expired());
}

TEST(TestDriverApplicationTest, ResizingTheHostFlipsTheSizeClassAndFollowsOnTheScreen) {
    TestDriver driver;
    auto screen = std::make_shared<ButtonScreen>();
    auto navigation = std::make_shared<UINavigationController>(screen);
    driver.start(navigation, CGSize{390, 844}, 1);
    ASSERT_EQ(screen->traitCollection().horizontalSizeClass, UIUserInterfaceSizeClass::compact);
    screen->sizeClasses.clear();

    using SizeClass = UIUserInterfaceSizeClass;
    struct Step {
        CGFloat width;
        SizeClass expected;
    };
    const Step steps[] = {{699, SizeClass::compact},
                          {700, SizeClass::regular},
                          {1024, SizeClass::regular},
                          {500, SizeClass::compact}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.width);
        driver.window().setSize({step.width, 800});
        driver.settle();
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, step.width, 800));
        EXPECT_EQ(driver.keyWindow()->bounds(), CGRectMake(0, 0, step.width, 800));
        EXPECT_EQ(screen->view()->bounds().size.width, step.width);
        EXPECT_EQ(screen->traitCollection().horizontalSizeClass, step.expected);
    }
    // Told exactly when it flipped: on to regular, and back to compact.
    EXPECT_EQ(screen->sizeClasses,
              (std::vector<SizeClass>{SizeClass::regular, SizeClass::compact}));

    driver.window().setUserInterfaceStyle(UIUserInterfaceStyle::dark);
    EXPECT_EQ(UIScreen::mainScreen()->userInterfaceStyle(), UIUserInterfaceStyle::dark);
    EXPECT_EQ(screen->traitCollection().userInterfaceStyle, UIUserInterfaceStyle::dark);
}

TEST(TestDriverApplicationTest, AWindowThatGoesWhilePresentingReleasesEverythingInIt) {
    UIApplication::registerDelegateClass<ButtonAppDelegate>("ButtonAppDelegate");
    launchRecord = {};
    std::weak_ptr<UIViewController> sheet, fullScreen;
    {
        TestDriver driver;
        driver.startApplication("ButtonAppDelegate");
        auto screen = launchRecord.screen.lock();
        ASSERT_TRUE(screen);
        auto presented = std::make_shared<UIViewController>();
        auto over = std::make_shared<UIViewController>();
        over->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
        sheet = presented;
        fullScreen = over;
        screen->presentViewController(presented, true);
        driver.settle();
        presented->presentViewController(over, true);
        driver.advance(0.1); // still sliding in
    }
    EXPECT_TRUE(sheet.expired());
    EXPECT_TRUE(fullScreen.expired());
    EXPECT_TRUE(launchRecord.screen.expired());
}

TEST(TestDriverApplicationTest, TheScreenIsRestoredWhenTheDriverGoes) {
    auto screen = UIScreen::mainScreen();
    const CGRect bounds = screen->bounds();
    const CGFloat scale = screen->scale();
    {
        TestDriver driver({.size = {1024, 768}, .scale = 2});
        EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 1024, 768));
        EXPECT_DOUBLE_EQ(screen->scale(), 2);
    }
    EXPECT_EQ(screen->bounds(), bounds);
    EXPECT_DOUBLE_EQ(screen->scale(), scale);
}

} // namespace
