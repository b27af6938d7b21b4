/*
 * Checks UIAlertController's alerts and action sheets in a driven window. It covers taps on action
 * titles, taps outside, placement at a source view in a wide window and at the bottom of a narrow
 * one. AlertFixture presents from a bare root controller and records each handled action's title,
 * so the order and count of handler runs can be compared. Handlers are expected to run only once
 * the closing animation has settled, after which the presenting controller no longer holds the
 * alert.
 */
#include "DriverTestSupport.h"

#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIPopoverPresentationController.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// A 390x844 window by default, at scale 1 and in the light style.
struct AlertFixture {
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    DriverWindow shown;
    Strings handled;

    explicit AlertFixture(CGSize size = {390, 844})
        : shown(root, WindowConfiguration{size, 1, UIUserInterfaceStyle::light, {}}) {}

    // The handler appends the action's title, so the log shows which actions ran and how often.
    std::shared_ptr<UIAlertAction> action(const char* title, UIAlertActionStyle style) {
        return UIAlertAction::actionWithTitle(
            title, style, [this](UIAlertAction& action) { handled.push_back(action.title()); });
    }

    // A sheet with a destructive action first and its cancel action second. Tests reach the cancel
    // one by tapping its title or by tapping outside.
    std::shared_ptr<UIAlertController> resetSheet() {
        auto sheet = UIAlertController::alertControllerWithTitle(
            "Сброс данных", "Сбросить данные о пройденных темах?",
            UIAlertControllerStyle::actionSheet);
        sheet->addAction(action("Подтвердить", UIAlertActionStyle::destructive));
        sheet->addAction(action("Отмена", UIAlertActionStyle::cancel));
        return sheet;
    }
};

TEST(UIAlertControllerTest, AlertActionClosesTheAlertThenRunsItsHandler) {
    AlertFixture f;
    std::weak_ptr<UIAlertController> weakAlert;
    {
        // Created in an inner scope so the test's own reference ends there, and weakAlert can stay
        // alive only through the presentation.
        auto alert = UIAlertController::alertControllerWithTitle(
            "Нет ошибок", "Вы ещё не ошибались", UIAlertControllerStyle::alert);
        alert->addAction(f.action("Закрыть", UIAlertActionStyle::cancel));
        weakAlert = alert;
        f.root->presentViewController(alert, true);
    }
    f.shown.driver.settle();
    EXPECT_TRUE(f.shown.driver.viewWithText("Нет ошибок"));

    // A tap outside an alert does nothing.
    f.shown.driver.tap(CGPointMake(20, 60));
    f.shown.driver.settle();
    EXPECT_TRUE(f.handled.empty());
    EXPECT_TRUE(f.shown.driver.viewWithText("Нет ошибок"));

    ASSERT_TRUE(f.shown.driver.tapText("Закрыть"));
    // The handler has not run yet because the alert is still closing; it runs after settling.
    EXPECT_TRUE(f.handled.empty()); // still closing
    f.shown.driver.settle();
    EXPECT_EQ(f.handled, (Strings{"Закрыть"}));
    EXPECT_FALSE(f.shown.driver.viewWithText("Нет ошибок"));
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    // Once dismissed, nothing holds the alert any more.
    EXPECT_TRUE(weakAlert.expired());
}

TEST(UIAlertControllerTest, ActionSheetRunsTheTappedActionOnce) {
    AlertFixture f;
    f.root->presentViewController(f.resetSheet(), true);
    f.shown.driver.settle();

    ASSERT_TRUE(f.shown.driver.tapText("Подтвердить"));
    // A second tap on the same title while the sheet is closing must not run the handler again.
    f.shown.driver.tapText("Подтвердить"); // a second tap while it closes is ignored
    f.shown.driver.settle();
    EXPECT_EQ(f.handled, (Strings{"Подтвердить"}));
}

TEST(UIAlertControllerTest, TappingOutsideAnActionSheetIsItsCancelAction) {
    AlertFixture f;
    f.root->presentViewController(f.resetSheet(), true);
    f.shown.driver.settle();

    // The point is well above the sheet, which sits at the bottom of the 844-point window.
    f.shown.driver.tap(CGPointMake(195, 100));
    f.shown.driver.settle();
    EXPECT_EQ(f.handled, (Strings{"Отмена"}));
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
}

TEST(UIAlertControllerTest, ActionSheetIsAnchoredAtItsSourceInRegularWidth) {
    // At 1024x768 the sheet shows as a popover pointing at the source view.
    AlertFixture f({1024, 768});
    auto source = std::make_shared<UIView>(CGRectMake(600, 300, 200, 44));
    f.root->view()->addSubview(source);
    auto sheet = f.resetSheet();
    auto popover = sheet->popoverPresentationController();
    ASSERT_TRUE(popover);
    popover->setSourceView(source);
    f.root->presentViewController(sheet, true);
    f.shown.driver.settle();

    auto confirm = f.shown.driver.viewWithText("Подтвердить");
    ASSERT_TRUE(confirm);
    CGRect frame = TestDriver::frameInWindow(*confirm);
    // The source spans y 300 to 344 and x 600 to 800. The action therefore sits below 344 and is
    // centred near x 700.
    EXPECT_GT(frame.origin.y, 344); // below the source view
    EXPECT_LT(frame.origin.y, 344 + 200);
    EXPECT_NEAR(CGRectGetMidX(frame), 700, 40);
    // In a popover the cancel button is left out; a tap outside cancels.
    EXPECT_FALSE(f.shown.driver.viewWithText("Отмена"));
    f.shown.driver.tap(CGPointMake(100, 100));
    f.shown.driver.settle();
    EXPECT_EQ(f.handled, (Strings{"Отмена"}));
}

TEST(UIAlertControllerTest, CompactActionSheetHasNoAnchorButItsPopoverTakesTheSource) {
    AlertFixture f;
    auto sheet = f.resetSheet();
    ASSERT_TRUE(sheet->popoverPresentationController());
    sheet->popoverPresentationController()->setSourceView(f.root->view());
    f.root->presentViewController(sheet, false);
    f.shown.driver.settle();
    EXPECT_TRUE(f.shown.driver.viewWithText("Отмена"));
    CGRect cancel = TestDriver::frameInWindow(*f.shown.driver.viewWithText("Отмена"));
    // In the 844-point window, compact width puts the cancel button in the bottom 80 points.
    EXPECT_GT(cancel.origin.y, 844 - 80); // at the bottom
}

// Whoever keeps an alert's view after the alert is gone keeps a view that answers to nobody:
// its taps reach no released controller and run no action.
TEST(UIAlertControllerTest, AViewThatOutlivesItsAlertRunsNothing) {
    AlertFixture f;
    std::shared_ptr<UIView> kept;
    {
        // The sheet's view is added directly instead of being presented, and the sheet controller
        // is released when the scope ends.
        auto sheet = f.resetSheet();
        kept = sheet->view();
        kept->setFrame(f.root->view()->bounds());
        f.root->view()->addSubview(kept);
        f.shown.driver.settle();
    }
    ASSERT_TRUE(f.shown.driver.tapText("Подтвердить"));
    f.shown.driver.tap(CGPointMake(195, 100)); // outside the cards: the sheet's cancel
    f.shown.driver.settle();
    EXPECT_TRUE(f.handled.empty());
}

TEST(UIAlertControllerTest, SecondCancelActionIsFatal) {
    // The threadsafe style re-executes the test binary for the death check instead of forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto alert = UIAlertController::alertControllerWithTitle("T", std::nullopt,
                                                             UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("A", UIAlertActionStyle::cancel));
    EXPECT_DEATH(alert->addAction(UIAlertAction::actionWithTitle("B", UIAlertActionStyle::cancel)),
                 "only one cancel action");
}

} // namespace
