/*
 * These tests drive the navigation bar through a window made by DriverWindow, acting as a user
 * would by tapping, dragging and looking up views by text or accessibility identifier through the
 * window's driver. Each test builds a UINavigationController over titled screens, shows it,
 * changes the stack, the bar items or the layout margins, then calls settle or advance on the
 * driver before checking the stack, the views on screen or their frames in window coordinates. The
 * helpers screen and titles are shared by every test.
 */
#include "ControllerTestSupport.h"
#include "DriverTestSupport.h"

#include "platform/uikit/BarButtonView.h"
#include "platform/uikit/UIAction.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIMenu.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Makes a plain view controller whose title is the given text, so tests can tell screens apart by
// title alone.
std::shared_ptr<UIViewController> screen(const std::string& title) {
    auto controller = std::make_shared<UIViewController>();
    controller->setTitle(title);
    return controller;
}

// Lists the titles of the navigation stack from bottom to top, so a whole stack can be compared in
// one expectation.
Strings titles(const UINavigationController& navigation) {
    Strings result;
    for (auto& controller : navigation.viewControllers()) {
        result.push_back(controller->title());
    }
    return result;
}

TEST(UINavigationBarTest, TappingTheBackButtonPops) {
    auto root = screen("Тренировка");
    // The root's back title is the text the bar shows beside the chevron once another screen is
    // pushed over it.
    root->navigationItem().setBackButtonTitle("Тренировка");
    auto navigation = std::make_shared<UINavigationController>(root);
    DriverWindow shown(navigation);
    navigation->pushViewController(screen("Вопрос"), true);
    // The push is animated, so the back button and its text only appear after the driver settles.
    shown.driver.settle();

    EXPECT_TRUE(shown.driver.viewWithText("Тренировка"));
    // The button is found by its fixed accessibility identifier, not by its text, so the tap
    // reaches the button itself.
    ASSERT_TRUE(shown.driver.tap(shown.driver.viewWithIdentifier("UINavigationBar.backButton")));
    shown.driver.settle();

    EXPECT_EQ(titles(*navigation), (Strings{"Тренировка"}));
    // With only the root left there is nothing to go back to, so the driver no longer finds the
    // back button.
    EXPECT_FALSE(shown.driver.viewWithIdentifier("UINavigationBar.backButton"));
}

TEST(UINavigationBarTest, SwipingFromTheLeftEdgePopsOrSpringsBack) {
    auto navigation = std::make_shared<UINavigationController>(screen("A"));
    DriverWindow shown(navigation);
    // A weak pointer lets the test see whether the popped screen is released; the strong pointer
    // dies at the end of the block, leaving the stack as its only owner.
    std::weak_ptr<UIViewController> pushed;
    {
        auto b = screen("B");
        pushed = b;
        // Pushed without animation, so the swipe gestures start from a finished push.
        navigation->pushViewController(b, false);
    }
    shown.driver.settle();

    // A short drag springs back.
    shown.driver.drag({4, 400}, {80, 400}, 0.5);
    shown.driver.settle();
    EXPECT_EQ(titles(*navigation), (Strings{"A", "B"}));
    // After springing back, the pushed screen's view sits at x 0 again and is not left partly slid
    // aside.
    EXPECT_EQ(TestDriver::frameInWindow(*pushed.lock()->view()).origin.x, 0);

    // A drag from the left edge across to x 320 in 0.3 seconds goes far and fast enough to finish
    // the pop.
    shown.driver.drag({4, 400}, {320, 400}, 0.3);
    shown.driver.settle();
    EXPECT_EQ(titles(*navigation), (Strings{"A"}));
    // Expiry shows that nothing in the bar or the gesture keeps a reference to the popped screen.
    EXPECT_TRUE(pushed.expired());
}

TEST(UINavigationBarTest, BarButtonMenuShowsTheCheckMarkAndRunsTheChoice) {
    auto root = screen("Вопросы");
    std::vector<std::string> chosen;
    std::vector<std::shared_ptr<UIMenuElement>> actions;
    // Builds three actions whose handlers record the chosen title, and marks only the middle one
    // as on.
    for (const char* title : {"Мелкий", "По умолчанию", "Крупный"}) {
        auto action = UIAction::actionWithTitle(
            title, nullptr, [&chosen](UIAction& action) { chosen.push_back(action.title()); });
        if (std::string(title) == "По умолчанию") {
            action->setState(UIMenuElementState::on);
        }
        actions.push_back(action);
    }
    // A bar item made with an image and a menu opens the menu when tapped, with no action of its
    // own.
    auto item = std::make_shared<UIBarButtonItem>(UIImage::systemImageNamed("textformat.size"),
                                                  UIMenu::menuWithTitle("Размер шрифта", actions));
    item->setAccessibilityIdentifier("font");
    root->navigationItem().setRightBarButtonItems({item});
    auto navigation = std::make_shared<UINavigationController>(root);
    DriverWindow shown(navigation);

    // Before the tap the menu rows are not in the view tree.
    EXPECT_FALSE(shown.driver.viewWithText("Крупный"));
    ASSERT_TRUE(shown.driver.tap(shown.driver.viewWithIdentifier("font")));
    EXPECT_TRUE(shown.driver.viewWithText("Размер шрифта"));
    auto check = shown.driver.viewWithIdentifier("checkmark");
    ASSERT_TRUE(check);
    // The one visible check mark is on the row of the action in the on state.
    bool onDefaultRow = false;
    // The check mark's superview is taken as its row; each label among its siblings overwrites the
    // flag, so the result reflects the last label in that row.
    for (auto& sibling : check->superview()->subviews()) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(sibling)) {
            onDefaultRow = label->text() == "По умолчанию";
        }
    }
    EXPECT_TRUE(onDefaultRow);

    // Choosing a row runs that action's handler once and closes the menu.
    ASSERT_TRUE(shown.driver.tapText("Крупный"));
    EXPECT_EQ(chosen, (Strings{"Крупный"}));
    EXPECT_FALSE(shown.driver.viewWithText("Крупный"));

    // A tap outside closes the menu without a choice.
    ASSERT_TRUE(shown.driver.tap(shown.driver.viewWithIdentifier("font")));
    // The tap at 100, 600 lands away from the menu; the count of choices staying at one shows it
    // ran no action.
    shown.driver.tap(CGPointMake(100, 600));
    EXPECT_FALSE(shown.driver.viewWithText("Крупный"));
    EXPECT_EQ(chosen.size(), 1u);
}

TEST(UINavigationBarTest, BarButtonWithAnActionRunsItAndFollowsImageChanges) {
    auto root = screen("Вопросы");
    int taps = 0;
    auto item = std::make_shared<UIBarButtonItem>(
        UIImage::systemImageNamed("bookmark"), UIBarButtonItemStyle::plain,
        [&taps](UIBarButtonItem& sender) {
            ++taps;
            sender.setImage(UIImage::systemImageNamed("bookmark.fill"));
        });
    item->setAccessibilityIdentifier("favorite");
    root->navigationItem().setRightBarButtonItems({item});
    auto navigation = std::make_shared<UINavigationController>(root);
    DriverWindow shown(navigation);

    ASSERT_TRUE(shown.driver.tap(shown.driver.viewWithIdentifier("favorite")));
    EXPECT_EQ(taps, 1);
    // The bar still holds exactly one right button view after the image change, and it is visible.
    auto buttons = navigation->navigationBar()->rightButtonViews();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(shown.driver.isVisible(*buttons[0]));
}

// The root screen's items are watched from the navigation controller's construction on.
TEST(UINavigationBarTest, RootItemsSetAfterTheControllerIsMadeShowInTheBar) {
    auto root = screen("Вопросы");
    auto navigation = std::make_shared<UINavigationController>(root);
    DriverWindow shown(navigation);
    int taps = 0;
    auto item = std::make_shared<UIBarButtonItem>(UIImage::systemImageNamed("bookmark"),
                                                  UIBarButtonItemStyle::plain,
                                                  [&taps](UIBarButtonItem&) { ++taps; });
    item->setAccessibilityIdentifier("favorite");
    // The items are set after the window is shown; the settle lets the bar pick them up before the
    // tap.
    root->navigationItem().setRightBarButtonItems({item});
    shown.driver.settle();
    ASSERT_TRUE(shown.driver.tap(shown.driver.viewWithIdentifier("favorite")));
    EXPECT_EQ(taps, 1);
}

TEST(UINavigationBarTest, LargeTitleShowsOnlyWhereTheScreensAskForIt) {
    auto root = screen("Vored");
    // The root asks for a large title and the bar prefers them, so both conditions hold on the
    // first screen.
    root->navigationItem().setLargeTitleDisplayMode(
        UINavigationItem::LargeTitleDisplayMode::always);
    auto navigation = std::make_shared<UINavigationController>(root);
    navigation->navigationBar()->setPrefersLargeTitles(true);
    DriverWindow shown(navigation);
    auto bar = navigation->navigationBar();
    EXPECT_TRUE(shown.driver.isVisible(*bar->largeTitleLabel()));
    // At rest the whole large-title band is visible.
    EXPECT_EQ(bar->largeTitleVisibleHeight(), UINavigationBar::largeTitleHeight);

    auto quiz = screen("Вопрос");
    // The pushed screen opts out, so the bar drops to its compact height and shows the small title
    // instead.
    quiz->navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::never);
    navigation->pushViewController(quiz, false);
    shown.driver.settle();
    EXPECT_FALSE(shown.driver.isVisible(*bar->largeTitleLabel()));
    EXPECT_TRUE(shown.driver.isVisible(*bar->titleLabel()));
    // The screen starts below the bar.
    EXPECT_EQ(TestDriver::frameInWindow(*quiz->view()).origin.y, UINavigationBar::compactHeight);
}

TEST(UINavigationBarTest, ItemsFollowTheMarginsTheAppSets) {
    auto root = screen("A");
    root->navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("Настройки", UIBarButtonItemStyle::plain, nullptr));
    auto navigation = std::make_shared<UINavigationController>(root);
    // Pushing and popping before the window exists checks that the bar shows the right items even
    // when the stack changed before it was first laid out.
    navigation->pushViewController(screen("B"), false);
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(screen("C"), false);
    // A 1024 by 768 window gives fixed numbers for the margin checks below.
    DriverWindow shown(navigation,
                       WindowConfiguration{{1024, 768}, 1, UIUserInterfaceStyle::light, {}});
    auto bar = navigation->navigationBar();
    UIEdgeInsets margins = bar->layoutMargins();
    margins.left = 100;
    margins.right = 100;
    // Only the left and right margins are changed; the top expectation shows the bar keeps its top
    // margin at 0.
    bar->setLayoutMargins(margins);
    shown.driver.settle();
    EXPECT_EQ(bar->layoutMargins().top, 0);

    navigation->popViewControllerAnimated(false);
    shown.driver.settle();
    auto settings = shown.driver.viewWithText("Настройки");
    ASSERT_TRUE(settings);
    // With a right margin of 100 in a 1024-wide window, the right item's frame ends at x 924.
    EXPECT_EQ(CGRectGetMaxX(TestDriver::frameInWindow(*bar->rightButtonViews()[0])), 1024 - 100);
    navigation->pushViewController(screen("D"), false);
    shown.driver.settle();
    // The chevron sits a little outside the margin.
    EXPECT_EQ(TestDriver::frameInWindow(*bar->backButton()).origin.x, 100 - 8);
}

TEST(UINavigationBarTest, DraggingASheetDownByItsTopClosesIt) {
    auto root = screen("A");
    DriverWindow shown(root);
    std::weak_ptr<UIViewController> weakDialog;
    {
        auto dialogRoot = screen("Диалог");
        dialogRoot->navigationItem().setRightBarButtonItem(
            std::make_shared<UIBarButtonItem>("Не сейчас", UIBarButtonItemStyle::plain, nullptr));
        auto dialog = std::make_shared<UINavigationController>(dialogRoot);
        weakDialog = dialog;
        root->presentViewController(dialog, true);
    }
    shown.driver.settle();
    ASSERT_TRUE(shown.driver.viewWithText("Не сейчас"));

    // Dragging down from y 30, on the sheet's top area, to y 500 in 0.4 seconds is enough to
    // dismiss the sheet.
    shown.driver.drag({150, 30}, {150, 500}, 0.4);
    shown.driver.settle();
    EXPECT_FALSE(shown.driver.viewWithText("Не сейчас"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Expiry shows that neither the dismissal nor the presenter keeps the navigation controller
    // alive.
    EXPECT_TRUE(weakDialog.expired());
}

// A screen whose view is a long scroll view.
class ScrollingScreen : public UIViewController {
public:
    // The scroll view is 390 by 844 with 3000 points of content height, so there is room to scroll
    // well past the large-title band.
    void loadView() override {
        auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 390, 844));
        scroll->setContentSize({390, 3000});
        setView(scroll);
    }
    // The cast holds because loadView always installs a UIScrollView as this screen's view.
    UIScrollView& scrollView() { return static_cast<UIScrollView&>(*view()); }
};

TEST(UINavigationBarTest, LargeTitleShrinksIntoTheBarAsTheContentScrolls) {
    auto root = std::make_shared<ScrollingScreen>();
    root->setTitle("Vored");
    auto navigation = std::make_shared<UINavigationController>(root);
    navigation->navigationBar()->setPrefersLargeTitles(true);
    DriverWindow shown(navigation);
    auto bar = navigation->navigationBar();
    UIScrollView& scroll = root->scrollView();
    // The rest offset is read after showing, once the bar has inset the content below the band.
    CGFloat rest = scroll.contentOffset().y;

    // At rest the content starts below the full band.
    EXPECT_EQ(rest, -UINavigationBar::largeTitleHeight);
    EXPECT_EQ(bar->largeTitleVisibleHeight(), UINavigationBar::largeTitleHeight);

    struct Step {
        CGFloat scrolled;
        CGFloat band;
    };
    // Each step scrolls from rest by a given amount and expects the band to shrink by that much,
    // down to 0. With a 52-point band, 20 points leaves 32, 200 points leaves 0, and returning to
    // 0 restores 52.
    for (Step step : {Step{20, 32}, Step{200, 0}, Step{0, 52}}) {
        SCOPED_TRACE(step.scrolled);
        scroll.setContentOffset({0, rest + step.scrolled});
        // The short advance lets the bar react to the new offset before it is measured.
        shown.driver.advance(0.02);
        EXPECT_EQ(bar->largeTitleVisibleHeight(), step.band);
        // The bar's height grows and shrinks with the visible band on top of the compact height.
        EXPECT_EQ(bar->frame().size.height, UINavigationBar::compactHeight + step.band);
    }
    // Collapsed, the title shows small in the bar.
    scroll.setContentOffset({0, rest + 200});
    shown.driver.advance(0.02);
    EXPECT_TRUE(shown.driver.isVisible(*bar->titleLabel()));
    EXPECT_FALSE(shown.driver.isVisible(*bar->largeTitleLabel()));
}

} // namespace
