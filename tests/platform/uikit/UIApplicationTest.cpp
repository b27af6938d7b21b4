/*
 * Checks UIApplicationMain against a fake run-loop driver. Main creates the delegate from its
 * registered class name, asks the driver to prepare, launches, shows the key window and returns
 * what the run loop returns. FakeDriver and TestAppDelegate write into one shared event log, so
 * the test can compare the order of the steps. The shared application outlives each test, so
 * TearDown clears its driver and delegate.
 */
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/ApplicationRunLoopDriver.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIApplicationMain.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// A function-local static, so the driver and the delegate append to the same list. SetUp clears it
// before each test.
std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

class FakeDriver : public ApplicationRunLoopDriver {
public:
    explicit FakeDriver(bool hasDisplay)
        : hasDisplay_(hasDisplay) {}
    bool prepare(int argc, char**) override {
        events().push_back("prepare " + std::to_string(argc));
        // Returning false stands for having no display, which makes main end before launching.
        return hasDisplay_;
    }
    void showWindow(const std::shared_ptr<UIWindow>& window) override {
        events().push_back("show");
        shown = window;
    }
    int run() override {
        events().push_back("run");
        // A distinctive status, so the test can tell that main returned the run loop's value.
        return 7;
    }
    std::shared_ptr<UIWindow> shown;

private:
    bool hasDisplay_;
};

class TestAppDelegate : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        events().push_back("launch");
        window_ = std::make_shared<UIWindow>();
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

class UIApplicationTest : public ::testing::Test {
protected:
    VirtualTime time;
    void SetUp() override {
        events().clear();
        // Lets UIApplicationMain find the delegate class by this string.
        UIApplication::registerDelegateClass<TestAppDelegate>("TestAppDelegate");
    }
    void TearDown() override {
        UIApplication::setRunLoopDriver(nullptr);
        UIApplication::sharedApplication()->setDelegate(nullptr);
    }
};

TEST_F(UIApplicationTest, MainCreatesTheDelegateByNameLaunchesAndRunsTheLoop) {
    auto driver = std::make_shared<FakeDriver>(true);
    UIApplication::setRunLoopDriver(driver);
    char name[] = "vored";
    char* argv[] = {name, nullptr};

    int status = UIApplicationMain(1, argv, nullptr, "TestAppDelegate");

    EXPECT_EQ(status, 7);
    // prepare receives argc, and the window is shown only after the delegate has finished
    // launching.
    EXPECT_EQ(events(), (std::vector<std::string>{"prepare 1", "launch", "show", "run"}));
    auto application = UIApplication::sharedApplication();
    auto delegate = std::dynamic_pointer_cast<TestAppDelegate>(application->delegate());
    ASSERT_TRUE(delegate);
    EXPECT_EQ(driver->shown, delegate->window());
    EXPECT_EQ(application->keyWindow(), delegate->window());
    EXPECT_TRUE(delegate->window()->windowScene());
}

TEST_F(UIApplicationTest, MainWithoutADisplayEndsWithStatusOne) {
    UIApplication::setRunLoopDriver(std::make_shared<FakeDriver>(false));
    char name[] = "vored";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, nullptr, "TestAppDelegate"), 1);
    // Without a display, nothing after prepare happens.
    EXPECT_EQ(events(), (std::vector<std::string>{"prepare 1"}));
}

TEST_F(UIApplicationTest, UnknownDelegateClassOrMissingBackEndIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char name[] = "vored";
    char* argv[] = {name, nullptr};
    // No driver has been set in this test yet, so main dies for lack of a back end. The second
    // check sets one, so that the unknown class name is what fails.
    EXPECT_DEATH(UIApplicationMain(1, argv, nullptr, "TestAppDelegate"), "window back end");
    UIApplication::setRunLoopDriver(std::make_shared<FakeDriver>(true));
    EXPECT_DEATH(UIApplicationMain(1, argv, nullptr, "NoSuchDelegate"), "NoSuchDelegate");
}

} // namespace
