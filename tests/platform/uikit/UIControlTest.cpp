#include "platform/uikit/UIControl.h"
#include "platform/backend/TestDriver.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISwitch.h"

#include <gtest/gtest.h>

namespace {

// Shows the control at the window's top left: window points are the control's own.
template <class Control> std::shared_ptr<Control> show(TestDriver& driver, CGRect frame) {
    auto root = std::make_shared<UIView>();
    auto control = std::make_shared<Control>(frame);
    root->addSubview(control);
    driver.start(root);
    return control;
}

struct Recorder {
    std::vector<unsigned> events;
    void attach(UIControl& control) {
        for (unsigned event :
             {UIControlEventTouchDown, UIControlEventTouchUpInside, UIControlEventTouchUpOutside,
              UIControlEventTouchCancel, UIControlEventValueChanged, UIControlEventTouchDragExit,
              UIControlEventTouchDragEnter}) {
            control.addTarget(
                {}, [this, event](UIControl&) { events.push_back(event); }, event);
        }
    }
};

TEST(UIControlTest, TapSendsTouchDownThenTouchUpInside) {
    TestDriver driver;
    auto control = show<UIControl>(driver, CGRectMake(0, 0, 100, 40));
    Recorder r;
    r.attach(*control);
    driver.touchDown({50, 20});
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_TRUE(control->isTracking());
    driver.touchUp();
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(r.events,
              (std::vector<unsigned>{UIControlEventTouchDown, UIControlEventTouchUpInside}));
}

TEST(UIControlTest, DraggingFarAwayEndsOutsideAndComingBackCountsAgain) {
    TestDriver driver;
    auto control = show<UIControl>(driver, CGRectMake(0, 0, 100, 40));
    Recorder r;
    r.attach(*control);
    driver.touchDown({50, 20});
    driver.touchMove({150, 20}); // within the forgiving margin
    EXPECT_TRUE(control->isHighlighted());
    driver.touchMove({300, 20});
    EXPECT_FALSE(control->isHighlighted());
    driver.touchUp();
    EXPECT_EQ(r.events, (std::vector<unsigned>{UIControlEventTouchDown, UIControlEventTouchDragExit,
                                               UIControlEventTouchUpOutside}));

    r.events.clear();
    driver.touchDown({50, 20});
    driver.touchMove({300, 20});
    driver.touchMove({60, 20});
    driver.touchUp();
    EXPECT_EQ(r.events.back(), UIControlEventTouchUpInside);
}

TEST(UIControlTest, CancelledTouchSendsTouchCancel) {
    TestDriver driver;
    auto control = show<UIControl>(driver, CGRectMake(0, 0, 100, 40));
    Recorder r;
    r.attach(*control);
    driver.touchDown({10, 10});
    driver.touchCancel();
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(r.events,
              (std::vector<unsigned>{UIControlEventTouchDown, UIControlEventTouchCancel}));
}

TEST(UIControlTest, DisabledControlIgnoresTouches) {
    TestDriver driver;
    auto control = show<UIControl>(driver, CGRectMake(0, 0, 100, 40));
    control->setEnabled(false);
    EXPECT_EQ(control->state(), UIControlStateDisabled);
    Recorder r;
    r.attach(*control);
    driver.tap(CGPoint{10, 10});
    EXPECT_TRUE(r.events.empty());
}

struct Screen {
    int taps = 0;
    void buttonTap() { ++taps; }
    void senderTap(UIButton& sender) { taps += sender.tag(); }
};

TEST(UIControlTest, TargetsAreHeldWeaklyAndCanBeRemoved) {
    auto button = UIButton::buttonWithType(UIButtonType::system);
    button->setTag(10);
    auto screen = std::make_shared<Screen>();
    button->addTarget(screen, &Screen::buttonTap, UIControlEventTouchUpInside);
    button->addTarget(screen, &Screen::senderTap, UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(screen->taps, 11);
    button->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(screen->taps, 11);

    button->removeTarget(screen, UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(screen->taps, 11);

    button->addTarget(screen, &Screen::buttonTap, UIControlEventTouchUpInside);
    std::weak_ptr<Screen> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired());                                      // the button did not keep it
    button->sendActionsForControlEvents(UIControlEventTouchUpInside); // and does not crash
    EXPECT_EQ(button->allControlEvents(), 0u);
}

TEST(UIControlTest, RemovingOneTargetLeavesTheOthersActions) {
    auto first = std::make_shared<Screen>();
    auto second = std::make_shared<Screen>();
    // Each way round, whichever of the two compares lower.
    for (auto [leaving, staying] : {std::pair{first, second}, std::pair{second, first}}) {
        TestDriver driver;
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setFrame(CGRectMake(20, 100, 200, 44));
        button->setTitle("Далее", UIControlStateNormal);
        driver.start(button);
        leaving->taps = staying->taps = 0;
        int closures = 0;
        button->addTarget(leaving, &Screen::buttonTap, UIControlEventTouchUpInside);
        button->addTarget(staying, &Screen::buttonTap, UIControlEventTouchUpInside);
        button->addTarget(staying, &Screen::buttonTap, UIControlEventTouchDown);
        button->addTarget(
            {}, [&closures](UIControl&) { ++closures; }, UIControlEventTouchUpInside);

        button->removeTarget(leaving, UIControlEventAllEvents);
        ASSERT_TRUE(driver.tapText("Далее"));
        EXPECT_EQ(leaving->taps, 0);
        EXPECT_EQ(staying->taps, 2); // touch down, then touch up inside
        EXPECT_EQ(closures, 1);

        // One event of a target: its other events stay.
        button->removeTarget(staying, UIControlEventTouchDown);
        ASSERT_TRUE(driver.tapText("Далее"));
        EXPECT_EQ(staying->taps, 3);
        EXPECT_EQ(closures, 2);
    }
}

// A reused row: each configuration registers its button's actions again.
struct ReusedRow {
    int memberTaps = 0;
    int namedTaps = 0;
    int senderTaps = 0;
    void tapped() { ++memberTaps; }
    void tappedBy(UIButton&) { ++senderTaps; }
    void configure(UIButton& button, const std::shared_ptr<ReusedRow>& self) {
        button.addTarget(self, &ReusedRow::tapped, UIControlEventTouchUpInside);
        button.addTarget(self, &ReusedRow::tappedBy, UIControlEventTouchUpInside);
        button.addTarget(
            self, "rowTapped", [this](UIControl&) { ++namedTaps; }, UIControlEventTouchUpInside);
    }
};

TEST(UIControlTest, ARepeatedRegistrationIsKeptOncePerTargetActionAndEvent) {
    TestDriver driver;
    auto button = UIButton::buttonWithType(UIButtonType::system);
    button->setFrame(CGRectMake(20, 100, 200, 44));
    button->setTitle("Строка", UIControlStateNormal);
    driver.start(button);
    auto row = std::make_shared<ReusedRow>();
    for (int configuration = 0; configuration < 3; ++configuration) {
        row->configure(*button, row);
    }

    ASSERT_TRUE(driver.tapText("Строка"));
    EXPECT_EQ(row->memberTaps, 1);
    EXPECT_EQ(row->senderTaps, 1);
    EXPECT_EQ(row->namedTaps, 1);

    // Another target, or another event, is a registration of its own; so is every unnamed
    // closure.
    auto other = std::make_shared<ReusedRow>();
    button->addTarget(other, &ReusedRow::tapped, UIControlEventTouchUpInside);
    button->addTarget(row, &ReusedRow::tapped,
                      UIControlEventTouchUpInside | UIControlEventTouchDown);
    int closures = 0;
    for (int i = 0; i < 2; ++i) {
        button->addTarget(
            {}, [&closures](UIControl&) { ++closures; }, UIControlEventTouchUpInside);
    }
    ASSERT_TRUE(driver.tapText("Строка"));
    EXPECT_EQ(other->memberTaps, 1);
    EXPECT_EQ(row->memberTaps, 3); // touch down, then touch up inside
    EXPECT_EQ(row->namedTaps, 2);
    EXPECT_EQ(closures, 2);

    // Removed and added again, it runs again, once.
    button->removeTarget(row, UIControlEventAllEvents);
    row->configure(*button, row);
    row->configure(*button, row);
    ASSERT_TRUE(driver.tapText("Строка"));
    EXPECT_EQ(row->memberTaps, 4);
    EXPECT_EQ(row->namedTaps, 3);
}

TEST(UIButtonTest, TitleAndColourPerStateFallBackToNormal) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setTitle("Далее", UIControlStateNormal);
    button->setTitle("Нажато", UIControlStateHighlighted);
    button->setTitleColor(UIColor::systemRedColor(), UIControlStateNormal);
    EXPECT_EQ(button->currentTitle(), "Далее");
    EXPECT_EQ(button->titleLabel()->text(), "Далее");

    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->text(), "Нажато");
    EXPECT_EQ(button->currentTitleColor(), UIColor::systemRedColor());
    button->setHighlighted(false);

    button->setSelected(true);
    EXPECT_EQ(button->titleLabel()->text(), "Далее");
    EXPECT_EQ(button->titleForState(UIControlStateSelected), "Далее");
    EXPECT_EQ(button->titleForState(UIControlStateHighlighted), "Нажато");
}

TEST(UIButtonTest, SystemButtonTakesTheTintAndFadesWhenHighlighted) {
    auto root = std::make_shared<UIView>();
    root->setTintColor(UIColor::systemRedColor());
    auto button = UIButton::buttonWithType(UIButtonType::system);
    root->addSubview(button);
    button->setTitle("OK", UIControlStateNormal);
    EXPECT_EQ(button->titleLabel()->textColor(), UIColor::systemRedColor());
    button->setHighlighted(true);
    EXPECT_LT(button->titleLabel()->textColor().light().alpha, 0.5);
}

TEST(UIButtonTest, IntrinsicSizeFollowsTheTitleAndInsets) {
    auto button = UIButton::buttonWithType(UIButtonType::system);
    EXPECT_EQ(button->intrinsicContentSize(), CGSizeMake(30, 34));
    button->setTitle("Сбросить прогресс", UIControlStateNormal);
    CGSize plain = button->intrinsicContentSize();
    EXPECT_GT(plain.width, 60);
    button->setContentEdgeInsets(UIEdgeInsetsMake(5, 10, 5, 10));
    EXPECT_EQ(button->intrinsicContentSize(), CGSizeMake(plain.width + 20, plain.height + 10));
    // The label is centred in the button.
    button->setFrame(CGRectMake(0, 0, 300, 60));
    button->layoutIfNeeded();
    CGRect label = button->titleLabel()->frame();
    EXPECT_NEAR(CGRectGetMidX(label), 150, 0.5);
    EXPECT_NEAR(CGRectGetMidY(label), 30, 0.5);
    // Touches land on the button, not on its label.
    EXPECT_EQ(button->hitTest(CGPointMake(150, 30)), button);
}

class UISwitchTest : public testing::Test {
protected:
    TestDriver driver;
};

TEST_F(UISwitchTest, TapFlipsItAndSendsValueChanged) {
    auto toggle = show<UISwitch>(driver, CGRectMake(0, 0, 51, 31));
    Recorder r;
    r.attach(*toggle);
    driver.tap(CGPoint{20, 15});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(r.events.back(), UIControlEventValueChanged);

    r.events.clear();
    toggle->setOn(false, true); // from code: no event
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(r.events.empty());
}

TEST_F(UISwitchTest, AnimatedChangeMovesTheThumbOverTime) {
    auto toggle = std::make_shared<UISwitch>();
    CGFloat offX = toggle->thumbView()->frame().origin.x;
    toggle->setOn(true, true);
    CGFloat onX = toggle->thumbView()->frame().origin.x;
    EXPECT_GT(onX, offX);
    EXPECT_EQ(toggle->thumbView()->presentation().frame.origin.x, offX);
    driver.clock().advance(0.1);
    CGFloat midway = toggle->thumbView()->presentation().frame.origin.x;
    EXPECT_GT(midway, offX);
    EXPECT_LT(midway, onX);
    driver.advance(0.5);
    EXPECT_EQ(toggle->thumbView()->presentation().frame.origin.x, onX);

    toggle->setOn(false, false);
    EXPECT_EQ(toggle->thumbView()->presentation().frame.origin.x, offX);
    EXPECT_EQ(toggle->intrinsicContentSize(), CGSizeMake(51, 31));
}

} // namespace
