#include "platform/backend/TestDriver.h"
#include "RecordingView.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <memory>

namespace {

std::shared_ptr<UILabel> makeLabel(const char* text, CGRect frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    return label;
}

std::shared_ptr<UIButton> makeButton(const char* title, CGRect frame, int& taps) {
    auto button = UIButton::buttonWithType(UIButtonType::system);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->addTarget(
        std::weak_ptr<void>(), [&taps](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    return button;
}

TEST(TestDriverTest, TapsAButtonFoundByItsTitle) {
    TestDriver driver;
    auto root = std::make_shared<UIView>();
    int starts = 0, resets = 0;
    root->addSubview(makeButton("Начать", CGRectMake(20, 100, 200, 44), starts));
    root->addSubview(makeButton("Сбросить", CGRectMake(20, 200, 200, 44), resets));
    driver.start(root);

    EXPECT_TRUE(driver.tapText("Начать"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(driver.tapText("Нет такой кнопки"));
}

TEST(TestDriverTest, AControlActsOnTouchUpInsideOnly) {
    TestDriver driver;
    auto root = std::make_shared<UIView>();
    auto control = std::make_shared<UIControl>(CGRectMake(50, 50, 100, 100));
    int inside = 0, outside = 0;
    control->addTarget(
        std::weak_ptr<void>(), [&](UIControl&) { ++inside; }, UIControlEventTouchUpInside);
    control->addTarget(
        std::weak_ptr<void>(), [&](UIControl&) { ++outside; }, UIControlEventTouchUpOutside);
    root->addSubview(control);
    driver.start(root);

    driver.touchDown({100, 100});
    EXPECT_TRUE(control->isHighlighted());
    driver.touchUp({100, 100});
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(inside, 1);

    // Dragged well away before lifting: no tap.
    driver.drag({100, 100}, {350, 600}, 0.3);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 1);
}

TEST(TestDriverTest, FindsOnlyTextAUserCanSee) {
    TestDriver driver({.size = {300, 400}});
    auto root = std::make_shared<UIView>();
    auto shown = makeLabel("Знаки", CGRectMake(10, 10, 100, 20));
    auto hidden = makeLabel("Скрыто", CGRectMake(10, 40, 100, 20));
    hidden->setHidden(true);
    auto faded = makeLabel("Прозрачно", CGRectMake(10, 70, 100, 20));
    faded->setAlpha(0);
    auto offscreen = makeLabel("За краем", CGRectMake(400, 10, 100, 20));
    // Inside a clipping box but outside its bounds.
    auto box = std::make_shared<UIView>(CGRectMake(10, 100, 100, 50));
    box->setClipsToBounds(true);
    auto clipped = makeLabel("Обрезано", CGRectMake(0, 60, 100, 20));
    box->addSubview(clipped);
    box->setAccessibilityIdentifier("box");
    for (auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{shown, hidden, faded, offscreen, box}) {
        root->addSubview(view);
    }
    driver.start(root);

    EXPECT_EQ(driver.viewWithText("Знаки"), shown);
    for (const char* text : {"Скрыто", "Прозрачно", "За краем", "Обрезано"}) {
        EXPECT_EQ(driver.viewWithText(text), nullptr) << text;
    }
    EXPECT_EQ(driver.visibleTexts(), std::vector<std::string>{"Знаки"});
    EXPECT_EQ(driver.viewWithIdentifier("box"), box);
    EXPECT_EQ(TestDriver::frameInWindow(*clipped), CGRectMake(10, 160, 100, 20));

    // Brought into the box's bounds, it shows; the frontmost of two equal texts wins.
    clipped->setFrame(CGRectMake(0, 10, 100, 20));
    auto front = makeLabel("Знаки", CGRectMake(10, 10, 100, 20));
    root->addSubview(front);
    EXPECT_EQ(driver.viewWithText("Обрезано"), clipped);
    EXPECT_EQ(driver.viewWithText("Знаки"), front);
}

TEST(TestDriverTest, DragDeliversMovesSpreadOverItsDuration) {
    TestDriver driver;
    auto root = std::make_shared<UIView>();
    auto view = std::make_shared<RecordingView>(CGRectMake(0, 0, 390, 844));
    root->addSubview(view);
    driver.start(root);

    double start = driver.clock().uptime();
    driver.drag({100, 500}, {100, 200}, 0.25);
    EXPECT_NEAR(driver.clock().uptime() - start, 0.25, 1e-9);
    ASSERT_GE(view->events.size(), 10u);
    EXPECT_EQ(view->events.front(), "began 100,500");
    EXPECT_EQ(view->events[1].rfind("moved", 0), 0u);
    EXPECT_EQ(view->events.back(), "ended 100,200");
}

TEST(TestDriverTest, AdvanceRunsTimersAndSettleRunsAnimationsToTheEnd) {
    TestDriver driver;
    auto root = std::make_shared<UIView>();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    root->addSubview(view);
    driver.start(root);

    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) { ++fired; });
    driver.advance(0.9);
    EXPECT_EQ(fired, 0);
    driver.advance(0.2);
    EXPECT_EQ(fired, 1);

    bool finished = false;
    UIView::animateWithDuration(
        0.3, [&] { view->setAlpha(0.2); }, [&](bool done) { finished = done; });
    driver.advance(0.1);
    EXPECT_GT(view->presentation().alpha, 0.2);
    EXPECT_TRUE(driver.settle());
    EXPECT_TRUE(finished);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.2);
}

TEST(TestDriverTest, SettleGivesUpOnWorkThatNeverEnds) {
    TestDriver driver;
    driver.start(std::make_shared<UIView>());
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [](NSTimer&) {});
    EXPECT_FALSE(driver.settle(5));
    timer->invalidate();
    EXPECT_TRUE(driver.settle());
}

TEST(TestDriverTest, TheWheelScrollsTheScrollViewUnderThePointer) {
    TestDriver driver;
    auto root = std::make_shared<UIView>();
    auto scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, 390, 400));
    scrollView->setContentSize({390, 2000});
    root->addSubview(scrollView);
    driver.start(root);

    EXPECT_TRUE(driver.scroll({0, 120}, CGPoint{100, 100}));
    driver.settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 120);
    EXPECT_FALSE(driver.scroll({0, 120}, CGPoint{100, 600})); // below it: nothing to scroll
}

TEST(TestDriverTest, TheWindowGivesItsTraitsAndSafeAreaToTheContent) {
    TestDriver driver({.size = {800, 600}, .scale = 2, .safeAreaInsets = {20, 0, 10, 0}});
    auto root = std::make_shared<UIView>();
    driver.start(root);
    EXPECT_EQ(root->frame(), CGRectMake(0, 0, 800, 600));
    EXPECT_EQ(root->traitCollection().horizontalSizeClass, UIUserInterfaceSizeClass::regular);
    EXPECT_DOUBLE_EQ(root->traitCollection().displayScale, 2);
    EXPECT_EQ(root->safeAreaInsets(), UIEdgeInsetsMake(20, 0, 10, 0));
    EXPECT_NE(root->window(), nullptr);

    driver.window().setSize({390, 844});
    EXPECT_EQ(root->frame(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(root->traitCollection().horizontalSizeClass, UIUserInterfaceSizeClass::compact);
}

TEST(TestDriverTest, RendersWhatTheWindowShowsAtItsScale) {
    TemporaryDirectory folder;
    TestDriver driver({.size = {100, 50}, .scale = 2});
    auto root = std::make_shared<UIView>();
    root->setBackgroundColor(UIColor::colorWithRed(1, 0, 0));
    auto square = std::make_shared<UIView>(CGRectMake(50, 0, 50, 50));
    square->setBackgroundColor(UIColor::colorWithRed(0, 0, 1));
    root->addSubview(square);
    driver.start(root);

    auto path = folder / "window.png";
    ASSERT_TRUE(driver.render(path).ok());
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 200);
    EXPECT_EQ(cairo_image_surface_get_height(image), 100);
    auto pixel = [&](int x, int y) {
        auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    };
    EXPECT_EQ(pixel(50, 50), 0xff0000u);
    EXPECT_EQ(pixel(150, 50), 0x0000ffu);
    cairo_surface_destroy(image);
}

TEST(TestDriverTest, TheSystemClockComesBackAfterwards) {
    {
        TestDriver driver;
        EXPECT_NE(dynamic_cast<VirtualClock*>(&Clock::shared()), nullptr);
    }
    EXPECT_EQ(dynamic_cast<VirtualClock*>(&Clock::shared()), nullptr);
}

} // namespace
