// What a screen hears of its view's layout and margins, and the margins its view has, in a
// window shown through the headless driver.

#include "ControllerTestSupport.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A root view that writes its own layout pass into the screen's log.
class LoggingView final : public UIView {
public:
    explicit LoggingView(std::shared_ptr<LifecycleLog> log)
        : UIView(CGRectMake(0, 0, 390, 844))
        , log_(std::move(log)) {}
    void layoutSubviews() override { log_->add("view.layoutSubviews"); }

private:
    std::shared_ptr<LifecycleLog> log_;
};

// Logs appearance and layout as "<name>.<call>".
class LayoutLoggingScreen : public RecordingViewController {
public:
    LayoutLoggingScreen(std::string name, std::shared_ptr<LifecycleLog> log, bool ownView = false)
        : RecordingViewController(name, log)
        , name_(std::move(name))
        , log_(std::move(log))
        , ownView_(ownView) {}

    void loadView() override {
        if (!ownView_) {
            return UIViewController::loadView();
        }
        setView(std::make_shared<LoggingView>(log_));
    }
    void viewWillLayoutSubviews() override { log_->add(name_ + ".viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { log_->add(name_ + ".viewDidLayoutSubviews"); }
    void viewLayoutMarginsDidChange() override { log_->add(name_ + ".viewLayoutMarginsDidChange"); }

private:
    std::string name_;
    std::shared_ptr<LifecycleLog> log_;
    bool ownView_;
};

// The calls in the order they came, each run of one call written once: what the order is,
// whatever the number of layout passes.
std::vector<std::string> collapsed(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        if (result.empty() || result.back() != entry) {
            result.push_back(entry);
        }
    }
    return result;
}

TEST(ViewControllerLayoutTest, TheFirstShowingLaysOutBetweenWillAndDidAppearAsAPushDoes) {
    auto log = std::make_shared<LifecycleLog>();
    auto root = std::make_shared<LayoutLoggingScreen>("root", log);
    auto navigation = std::make_shared<UINavigationController>(root);
    TestDriver driver;
    driver.start(navigation);
    driver.settle();
    auto entries = collapsed(log->take());
    std::erase(entries, "root.viewLayoutMarginsDidChange");
    // didMoveToParent comes at once, when the navigation controller is made.
    std::erase(entries, "root.didMoveToParent");
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "root.viewDidLoad", "root.viewWillAppear", "root.viewWillLayoutSubviews",
                           "root.viewDidLayoutSubviews", "root.viewDidAppear"}));

    auto pushed = std::make_shared<LayoutLoggingScreen>("pushed", log);
    navigation->pushViewController(pushed, true);
    driver.settle();
    auto pushEntries = collapsed(log->take());
    std::vector<std::string> pushedOnly;
    for (const auto& entry : pushEntries) {
        if (entry.rfind("pushed.", 0) == 0 && entry != "pushed.viewLayoutMarginsDidChange" &&
            entry != "pushed.didMoveToParent") {
            pushedOnly.push_back(entry.substr(7));
        }
    }
    EXPECT_EQ(pushedOnly,
              (std::vector<std::string>{"viewDidLoad", "viewWillAppear", "viewWillLayoutSubviews",
                                        "viewDidLayoutSubviews", "viewDidAppear"}));
}

// The delegate's root screen, started as the program starts it.
std::shared_ptr<LifecycleLog> launchLog;

class LoggingAppDelegate final : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        window_ = std::make_shared<UIWindow>();
        window_->setRootViewController(std::make_shared<LayoutLoggingScreen>("root", launchLog));
        window_->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }

private:
    std::shared_ptr<UIWindow> window_;
};

TEST(ViewControllerLayoutTest, AtLaunchTheRootScreenWillAppearBeforeItsFirstLayout) {
    launchLog = std::make_shared<LifecycleLog>();
    UIApplication::registerDelegateClass<LoggingAppDelegate>("LoggingAppDelegate");
    TestDriver driver;
    driver.startApplication("LoggingAppDelegate");
    auto entries = collapsed(launchLog->take());
    std::erase(entries, "root.viewLayoutMarginsDidChange");
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "root.viewDidLoad", "root.viewWillAppear", "root.viewWillLayoutSubviews",
                           "root.viewDidLayoutSubviews", "root.viewDidAppear"}));
    launchLog.reset();
}

TEST(ViewControllerLayoutTest, EveryLayoutPassOfTheViewIsAnnouncedAroundItsOwnLayout) {
    auto log = std::make_shared<LifecycleLog>();
    auto screen = std::make_shared<LayoutLoggingScreen>("screen", log, true);
    TestDriver driver;
    driver.start(screen);
    driver.settle();
    log->take();

    // No resize, no new safe area: a layout pass the view asked for.
    screen->view()->setNeedsLayout();
    driver.settle();
    EXPECT_EQ(log->take(),
              (std::vector<std::string>{"screen.viewWillLayoutSubviews", "view.layoutSubviews",
                                        "screen.viewDidLayoutSubviews"}));
    // Nothing asked for one: nothing is said.
    driver.settle();
    EXPECT_TRUE(log->take().empty());
}

TEST(ViewControllerLayoutTest, MarginChangesAreAnnouncedWhateverChangedThem) {
    auto log = std::make_shared<LifecycleLog>();
    auto screen = std::make_shared<LayoutLoggingScreen>("screen", log);
    TestDriver driver;
    driver.start(screen);
    driver.settle();
    log->take();
    auto count = [&] {
        auto entries = log->take();
        return std::count(entries.begin(), entries.end(), "screen.viewLayoutMarginsDidChange");
    };

    struct Step {
        const char* what;
        std::function<void()> change;
        long announcements;
    };
    const Step steps[] = {
        {"its own margins",
         [&] {
             screen->view()->setLayoutMargins({8, 30, 8, 30});
         },
         1},
        {"the same margins again",
         [&] {
             screen->view()->setLayoutMargins({8, 30, 8, 30});
         },
         0},
        {"margins below the system minimum",
         [&] {
             screen->view()->setLayoutMargins({8, 4, 8, 4});
         },
         1},
        {"a wider window in the same size class",
         [&] {
             driver.window().setSize({500, 844});
         },
         0},
        {"the regular width",
         [&] {
             driver.window().setSize({1024, 768});
         },
         1},
        {"the safe area",
         [&] {
             driver.window().setSafeAreaInsets({47, 0, 34, 0});
         },
         1},
        {"margins apart from the safe area",
         [&] { screen->view()->setInsetsLayoutMarginsFromSafeArea(false); }, 1},
        {"a layout pass that changes nothing", [&] { screen->view()->setNeedsLayout(); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        driver.settle();
        EXPECT_EQ(count(), step.announcements);
    }
}

TEST(ViewControllerLayoutTest, RootViewsKeepTheSystemMinimumMarginsLikeTables) {
    auto screen = std::make_shared<UIViewController>();
    auto tableScreen = std::make_shared<UITableViewController>(UITableViewStyle::plain);
    auto navigation = std::make_shared<UINavigationController>(screen);
    TestDriver driver({.size = {390, 844}});
    driver.start(navigation);
    driver.settle();

    struct Case {
        CGFloat width;
        CGFloat side;
    };
    for (const Case& c : {Case{390, 16}, Case{1024, 20}, Case{699, 16}}) {
        SCOPED_TRACE(c.width);
        driver.window().setSize({c.width, 800});
        driver.settle();
        UIEdgeInsets margins = screen->view()->layoutMargins();
        EXPECT_EQ(margins.left, c.side);
        EXPECT_EQ(margins.right, c.side);
        EXPECT_EQ(screen->systemMinimumLayoutMargins(), (UIEdgeInsets{0, c.side, 0, c.side}));
        EXPECT_EQ(screen->view()->layoutMarginsGuide().layoutFrame().origin.x, c.side);
    }

    // A table screen's rows start where a plain screen's margins do.
    driver.window().setSize({390, 844});
    navigation->pushViewController(tableScreen, false);
    driver.settle();
    EXPECT_EQ(tableScreen->tableView()->effectiveLayoutMargins().left,
              screen->view()->effectiveLayoutMargins().left);

    // Wider margins set by the screen stay; narrower ones give way to the minimum, unless the
    // screen says otherwise.
    screen->view()->setLayoutMargins({8, 40, 8, 4});
    EXPECT_EQ(screen->view()->layoutMargins(), (UIEdgeInsets{8, 40, 8, 16}));
    screen->setViewRespectsSystemMinimumLayoutMargins(false);
    EXPECT_EQ(screen->view()->layoutMargins(), (UIEdgeInsets{8, 40, 8, 4}));

    // A plain view that is no screen's root keeps the default.
    auto plain = std::make_shared<UIView>();
    EXPECT_EQ(plain->layoutMargins(), (UIEdgeInsets{8, 8, 8, 8}));
}

} // namespace
