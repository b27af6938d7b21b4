// Reference pictures of the three menu screens, light and dark, in a phone-wide and a
// tablet-wide window, compared with a tolerance.
#include "ScreenGolden.h"
#include "ShellTestSupport.h"

#include "shell/MainTableViewController.h"
#include "shell/PracticeTableViewController.h"
#include "shell/SettingsTableViewController.h"

#include <functional>

namespace {

using ScreenFactory = std::function<std::shared_ptr<UIViewController>()>;

struct Screen {
    const char* name;
    ScreenFactory make;
};

const Screen screens[] = {
    {"menu", [] { return std::make_shared<MainTableViewController>(); }},
    {"practice", [] { return std::make_shared<PracticeTableViewController>(); }},
    {"settings", [] { return std::make_shared<SettingsTableViewController>(); }},
};

class ScreenshotTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Some progress, so that counters and completion marks show both of their looks.
        std::vector<std::pair<std::size_t, std::int64_t>> streaks;
        for (std::size_t i = 0; i < 38; ++i) {
            streaks.push_back({i, 1});
        }
        for (std::size_t i = 38; i < 43; ++i) {
            streaks.push_back({i, i % 2});
        }
        setStreaks(streaks);
    }

    testing::AssertionResult check(const Screen& screen, CGFloat width,
                                   UIUserInterfaceStyle style) {
        TestDriver driver({.size = {width, 844}, .scale = 1, .userInterfaceStyle = style});
        driver.start(navigationWith(screen.make()));
        driver.settle();
        std::string name = std::string(screen.name) + "_" + std::to_string(int(width)) +
                           (style == UIUserInterfaceStyle::dark ? "_dark" : "_light");
        return screenMatchesGolden(driver, name);
    }
};

TEST_F(ScreenshotTest, ScreensMatchTheirReferencePictures) {
    for (const Screen& screen : screens) {
        for (CGFloat width : {390.0, 1024.0}) {
            for (UIUserInterfaceStyle style :
                 {UIUserInterfaceStyle::light, UIUserInterfaceStyle::dark}) {
                EXPECT_TRUE(check(screen, width, style));
            }
        }
    }
}

// Not a check: renders every screen at the narrowest and widest widths too, for a look
// ($VORED_SHELL_RENDER_DIR; run with --gtest_also_run_disabled_tests).
TEST_F(ScreenshotTest, DISABLED_RenderEveryWidth) {
    for (const Screen& screen : screens) {
        for (CGFloat width : {320.0, 390.0, 1024.0, 1200.0}) {
            for (UIUserInterfaceStyle style :
                 {UIUserInterfaceStyle::light, UIUserInterfaceStyle::dark}) {
                check(screen, width, style);
            }
        }
    }
}

} // namespace
