// Touches during a push, a pop, a presentation or a dismissal: the screens are not where the
// hit test would find them, so nothing takes them until the transition has ended.

#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

const CGRect buttonFrame = CGRectMake(20, 300, 300, 120);
const CGPoint onButton{170, 390}; // in the window: the bar is above the screens

// A screen with one button where every screen of the test has its own: the tap under the
// finger always lands on a button.
class ButtonScreen final : public UIViewController {
public:
    ButtonScreen(std::string title, std::function<void()> onTap = nullptr)
        : buttonTitle_(std::move(title))
        , onTap_(std::move(onTap)) {}

    void viewDidLoad() override {
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setFrame(buttonFrame);
        button->setTitle(buttonTitle_, UIControlStateNormal);
        button->addTarget(
            std::weak_ptr<void>(),
            [this](UIControl&) {
                ++taps;
                if (onTap_) {
                    onTap_();
                }
            },
            UIControlEventTouchUpInside);
        view()->addSubview(button);
    }

    int taps = 0;

private:
    std::string buttonTitle_;
    std::function<void()> onTap_;
};

class TransitionTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<ButtonScreen>(
            "Открыть список", [this] { navigation->pushViewController(pushed, true); });
        pushed = std::make_shared<ButtonScreen>("Первая строка");
        navigation = std::make_shared<UINavigationController>(root);
        driver.start(navigation);
        driver.settle();
    }

    TestDriver driver;
    std::shared_ptr<ButtonScreen> root;
    std::shared_ptr<ButtonScreen> pushed;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(TransitionTouchTest, ADoubleClickThatPushesDoesNotReachTheIncomingScreen) {
    driver.tap(onButton);
    ASSERT_EQ(root->taps, 1);
    driver.advance(0.1);
    driver.tap(onButton); // the second click, while the list slides in
    EXPECT_EQ(pushed->taps, 0);
    EXPECT_EQ(root->taps, 1);
    // A drag that starts mid-slide is dropped to its end, even once the slide is over.
    driver.touchDown(onButton);
    driver.settle();
    driver.touchUp(onButton);
    EXPECT_EQ(pushed->taps, 0);

    driver.tap(onButton);
    EXPECT_EQ(pushed->taps, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(TransitionTouchTest, TapsDuringAPopReachNeitherScreen) {
    navigation->pushViewController(pushed, false);
    driver.settle();
    navigation->popViewControllerAnimated(true);
    driver.advance(0.1);
    driver.tap(onButton);
    EXPECT_EQ(root->taps, 0);
    EXPECT_EQ(pushed->taps, 0);
    driver.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // The swipe back is a transition too: once released, the settling screens take no taps.
    navigation->pushViewController(pushed, false);
    driver.settle();
    driver.drag({5, 500}, {300, 500}, 0.2);
    driver.advance(0.05);
    driver.tap(onButton);
    EXPECT_EQ(root->taps, 0);
    driver.settle();
    driver.tap(onButton);
    EXPECT_EQ(root->taps, 1);
}

TEST_F(TransitionTouchTest, TapsWhileAScreenIsPresentedOrDismissedReachNothing) {
    struct Case {
        UIModalPresentationStyle style;
        const char* name;
    };
    const Case cases[] = {{UIModalPresentationStyle::pageSheet, "sheet"},
                          {UIModalPresentationStyle::fullScreen, "full screen"},
                          {UIModalPresentationStyle::overFullScreen, "over full screen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = std::make_shared<ButtonScreen>("Готово");
        sheet->setModalPresentationStyle(c.style);
        root->taps = 0;
        root->presentViewController(sheet, true);
        driver.advance(0.05);
        driver.tap(onButton);
        EXPECT_EQ(sheet->taps, 0);
        EXPECT_EQ(root->taps, 0);
        driver.settle();
        driver.tap({170, 480}); // below the sheet's button: its own background
        EXPECT_EQ(root->taps, 0);

        root->dismissViewControllerAnimated(true);
        driver.advance(0.05);
        driver.tap(onButton);
        EXPECT_EQ(sheet->taps, 0);
        EXPECT_EQ(root->taps, 0);
        driver.settle();
        EXPECT_FALSE(root->presentedViewController());
        driver.tap(onButton); // the push it starts is played out at once
        EXPECT_EQ(root->taps, 1);
        navigation->popViewControllerAnimated(false);
        driver.settle();
    }
}

} // namespace
