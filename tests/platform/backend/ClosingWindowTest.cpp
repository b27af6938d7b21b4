// Closing the window ends the program as main ends it (UIApplicationMain returns, exit runs),
// whatever is on screen: each case runs in a child process through the SDL back end.

#include "platform/backend/SDLApplicationDriver.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIApplicationMain.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/XdgSandbox.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

enum class Shown { nothing, sheet, alert, fullScreen, sheetOverSheet, sheetMidSlide };

Shown shownAtClose = Shown::nothing;

class ClosingAppDelegate final : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override {
        window_ = std::make_shared<UIWindow>();
        auto root = std::make_shared<UIViewController>();
        window_->setRootViewController(std::make_shared<UINavigationController>(root));
        window_->makeKeyAndVisible();
        auto sheet = std::make_shared<UIViewController>();
        switch (shownAtClose) {
        case Shown::nothing:
            break;
        case Shown::sheet:
            root->presentViewController(sheet, false);
            break;
        case Shown::alert: {
            auto alert = UIAlertController::alertControllerWithTitle("Выйти?", std::nullopt,
                                                                     UIAlertControllerStyle::alert);
            alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::cancel));
            root->presentViewController(alert, false);
            break;
        }
        case Shown::fullScreen:
            sheet->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
            root->presentViewController(sheet, false);
            break;
        case Shown::sheetOverSheet:
            root->presentViewController(sheet, false);
            sheet->presentViewController(
                std::make_shared<UINavigationController>(std::make_shared<UIViewController>()),
                false);
            break;
        case Shown::sheetMidSlide:
            root->presentViewController(sheet, true);
            break;
        }
        NSUserDefaults::standardUserDefaults()->setBool(true, "closedCleanly");
        // The user closes the window as soon as the loop runs.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

// What main does: the program's status is UIApplicationMain's, and exit runs the exit handlers.
[[noreturn]] void runProgram() {
    UIApplication::registerDelegateClass<ClosingAppDelegate>("ClosingAppDelegate");
    registerSDLApplicationDriver();
    char program[] = "vored";
    char* argv[] = {program, nullptr};
    std::exit(UIApplicationMain(1, argv, nullptr, "ClosingAppDelegate"));
}

TEST(ClosingWindowTest, TheProgramEndsCleanlyAndSavesItsDefaultsWhateverIsPresented) {
    // A forked child: it writes into this case's sandbox, which the parent then reads.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        Shown shown;
        const char* name;
    };
    const Case cases[] = {
        {Shown::nothing, "nothing"},
        {Shown::sheet, "a sheet"},
        {Shown::alert, "an alert"},
        {Shown::fullScreen, "a full-screen screen"},
        {Shown::sheetOverSheet, "a sheet over a sheet"},
        {Shown::sheetMidSlide, "a sheet still sliding in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XdgSandbox sandbox;
        ScopedEnvironment environment;
        environment.set("SDL_VIDEODRIVER", "dummy");
        shownAtClose = c.shown;
        EXPECT_EXIT(runProgram(), ::testing::ExitedWithCode(0), "");
        EXPECT_NE(
            readText(sandbox.configHome() / "vored" / "Preferences.plist").find("closedCleanly"),
            std::string::npos);
    }
}

} // namespace
