/*
 * Tests the view animation engine on a virtual clock: an animation block sets the model values at
 * once, while `presentation()` reports the on-screen values moving toward them as the clock
 * advances. The tests cover timing curves, delays, taking over a running animation, the global
 * enable switch, views released during an animation, and the run loop's frame timer.
 * `time.clock().advance` only moves the clock, whereas `time.advance` also runs the run-loop work
 * that has come due, such as completion handlers. Each test uses a fresh fixture.
 */
#include "platform/foundation/NSRunLoop.h"
#include "platform/uikit/UIView.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class UIViewAnimationTest : public testing::Test {
protected:
    // Animations are switched back on after every test, so a test that turns them off and then
    // fails an assertion does not leave later tests animating nothing.
    void TearDown() override { UIView::setAnimationsEnabled(true); }

    VirtualTime time;
};

TEST_F(UIViewAnimationTest, ModelChangesAtOncePresentationFollowsTheClock) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    bool finished = false;
    int completions = 0;
    // With a linear curve over 1 s, a quarter of the way through alpha is 1 - 0.25 × (1 - 0.2) =
    // 0.8, origin.x is 0 + 0.25 × 100 = 25 and width is 100 + 0.25 × 100 = 125.
    UIView::animateWithDuration(
        1.0, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            view->setAlpha(0.2);
            view->setFrame(CGRectMake(100, 0, 200, 100));
        },
        [&](bool done) {
            finished = done;
            ++completions;
        });
    EXPECT_DOUBLE_EQ(view->alpha(), 0.2);
    EXPECT_EQ(view->frame(), CGRectMake(100, 0, 200, 100));
    // The presentation value still shows the value from before the block, because no time has
    // passed yet.
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 1.0);

    time.clock().advance(0.25);
    auto p = view->presentation();
    EXPECT_NEAR(p.alpha, 0.8, 1e-9);
    EXPECT_NEAR(p.frame.origin.x, 25, 1e-9);
    EXPECT_NEAR(p.frame.size.width, 125, 1e-9);
    EXPECT_TRUE(view->hasRunningAnimations());
    EXPECT_EQ(completions, 0);

    // This takes the total to 1.05 s, past the end, and the due completion runs exactly once with
    // `done` true.
    time.advance(0.8);
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.2);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
}

// One timing curve and the alpha it is expected to show a quarter of the way through a 0-to-1
// fade.
struct CurveCase {
    const char* name;
    UIViewAnimationOptions options;
    double atQuarter; // presentation alpha at a quarter of the time, from 0 to 1
};

class UIViewAnimationCurveTest : public UIViewAnimationTest,
                                 public testing::WithParamInterface<CurveCase> {};

TEST_P(UIViewAnimationCurveTest, EasesAlongTheCurve) {
    auto view = std::make_shared<UIView>();
    view->setAlpha(0);
    // The fade lasts 2 s, so 0.5 s in is a quarter of the time.
    UIView::animateWithDuration(2.0, 0, GetParam().options, [&] { view->setAlpha(1); });
    time.clock().advance(0.5);
    EXPECT_NEAR(view->presentation().alpha, GetParam().atQuarter, 0.005);
    time.clock().advance(0.5); // halfway: the symmetric curves are at one half
    if (GetParam().options == UIViewAnimationOptionCurveEaseInOut ||
        GetParam().options == UIViewAnimationOptionCurveLinear) {
        EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, UIViewAnimationCurveTest,
    testing::Values(CurveCase{"easeInOut", UIViewAnimationOptionCurveEaseInOut, 0.1291},
                    CurveCase{"easeIn", UIViewAnimationOptionCurveEaseIn, 0.0935},
                    CurveCase{"easeOut", UIViewAnimationOptionCurveEaseOut, 0.3781},
                    CurveCase{"linear", UIViewAnimationOptionCurveLinear, 0.25}),
    [](const auto& info) { return info.param.name; });

TEST_F(UIViewAnimationTest, DelayHoldsTheStartValue) {
    auto view = std::make_shared<UIView>();
    UIView::animateWithDuration(1.0, 0.5, UIViewAnimationOptionCurveLinear,
                                [&] { view->setTransform(CGAffineTransformMakeScale(3, 3)); });
    // At 0.4 s the 0.5 s delay has not run out, so the transform is still identity.
    time.clock().advance(0.4);
    EXPECT_EQ(view->presentation().transform, CGAffineTransformIdentity);
    // At 1.0 s the animation is 0.5 s into its 1 s run, so the scale from 1 to 3 is at 2 on both
    // axes.
    time.clock().advance(0.6); // half of the animation
    EXPECT_NEAR(view->presentation().transform.a, 2, 1e-9);
    EXPECT_NEAR(view->presentation().transform.d, 2, 1e-9);
}

TEST_F(UIViewAnimationTest, BeginFromCurrentStateStartsWhereTheScreenIs) {
    auto view = std::make_shared<UIView>();
    auto linear = UIViewAnimationOptionCurveLinear;
    std::vector<bool> firstFinished;
    UIView::animateWithDuration(
        1.0, 0, linear, [&] { view->setAlpha(0); },
        [&](bool finished) { firstFinished.push_back(finished); });
    time.clock().advance(0.5); // on screen: 0.5
    // The second fade starts from the on-screen 0.5 and goes to 1 over 1 s, so half a second later
    // it shows 0.75.
    UIView::animateWithDuration(1.0, 0, linear | UIViewAnimationOptionBeginFromCurrentState,
                                [&] { view->setAlpha(1); });
    EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-9);
    time.clock().advance(0.5);
    EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-9);
    time.advance(0); // the work due now: the replaced animation's completion
    EXPECT_EQ(firstFinished, (std::vector<bool>{false})); // taken over before its end

    // Without the option the new animation starts from the previous model value instead.
    UIView::animateWithDuration(1.0, 0, linear, [&] { view->setAlpha(0.5); });
    // With no time passed, the fade from 1 to 0.5 still shows its start value of 1, the model
    // value the previous animation left behind.
    EXPECT_NEAR(view->presentation().alpha, 1.0, 1e-9);
}

TEST_F(UIViewAnimationTest, InterruptedAnimationReportsUnfinished) {
    auto view = std::make_shared<UIView>();
    std::vector<bool> results;
    // The first animation has no curve option, so it uses the default curve. The check only
    // concerns the order and values of the two completions.
    UIView::animateWithDuration(
        1.0, 0, UIViewAnimationOptionNone, [&] { view->setAlpha(0); },
        [&](bool finished) { results.push_back(finished); });
    time.clock().advance(0.3);
    UIView::animateWithDuration(
        1.0, 0, UIViewAnimationOptionBeginFromCurrentState, [&] { view->setAlpha(1); },
        [&](bool finished) { results.push_back(finished); });
    time.advance(2);
    // The first completion reports false because it was taken over after 0.3 s. The second runs to
    // its end and reports true.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(UIViewAnimationTest, TheGlobalSwitchMakesChangesImmediate) {
    auto view = std::make_shared<UIView>();
    UIView::setAnimationsEnabled(false);
    EXPECT_FALSE(UIView::areAnimationsEnabled());
    bool called = false;
    UIView::animateWithDuration(
        1.0, 0, UIViewAnimationOptionNone, [&] { view->setAlpha(0.3); },
        [&](bool finished) { called = finished; });
    // With animations off, the presentation value jumps to the model value and no animation is
    // recorded.
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.3);
    EXPECT_FALSE(view->hasRunningAnimations());
    time.advance(0.1);
    EXPECT_TRUE(called); // the completion still runs
    UIView::setAnimationsEnabled(true);
    // This uses the overload that takes only a duration and a block. It shows the switch takes
    // effect again at once.
    UIView::animateWithDuration(1.0, [&] { view->setAlpha(1); });
    EXPECT_TRUE(view->hasRunningAnimations());
}

TEST_F(UIViewAnimationTest, ABlockHoldingAReleasedViewDoesNothing) {
    auto view = std::make_shared<UIView>();
    std::weak_ptr<UIView> weak = view;
    view.reset();
    bool called = false;
    // The view has already been released, so the block changes nothing. The completion must still
    // run, and nothing may revive the view.
    UIView::animateWithDuration(
        0.3, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak] {
            if (auto v = weak.lock()) {
                v->setAlpha(0.5);
            }
        },
        [&](bool) { called = true; });
    time.advance(0.5);
    EXPECT_TRUE(called);
    EXPECT_TRUE(weak.expired());
}

TEST_F(UIViewAnimationTest, AViewReleasedMidAnimationEndsItsAnimation) {
    auto view = std::make_shared<UIView>();
    std::optional<bool> result;
    UIView::animateWithDuration(
        1.0, 0, UIViewAnimationOptionNone, [&] { view->setAlpha(0); },
        [&](bool finished) { result = finished; });
    time.clock().advance(0.2);
    view.reset();
    time.advance(0.1);
    // Releasing the view ends its animation early, so the completion reports false rather than
    // never running.
    EXPECT_EQ(result, false);
}

TEST_F(UIViewAnimationTest, BackgroundColourFadesFromNone) {
    auto view = std::make_shared<UIView>();
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    UIView::animateWithDuration(1.0, 0, UIViewAnimationOptionCurveLinear,
                                [&] { view->setBackgroundColor(red); });
    time.clock().advance(0.5);
    auto color = view->presentation().backgroundColor;
    ASSERT_TRUE(color.has_value());
    // Halfway through, the red channel is already full and only alpha is at 0.5. The missing start
    // colour is faded in by opacity alone.
    EXPECT_NEAR(color->light().red, 1, 1e-9);
    EXPECT_NEAR(color->light().alpha, 0.5, 1e-9);
}

TEST_F(UIViewAnimationTest, ASetOutsideABlockEndsTheAnimationOfThatProperty) {
    auto view = std::make_shared<UIView>();
    UIView::animateWithDuration(1.0, [&] {
        view->setAlpha(0);
        view->setCenter(CGPointMake(50, 50));
    });
    time.clock().advance(0.5);
    // A plain set outside any block ends only the alpha animation. The center animation started in
    // the same block keeps running.
    view->setAlpha(0.7);
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.7);
    EXPECT_NE(view->presentation().center, CGPointMake(50, 50)); // still moving
    // `performWithoutAnimation` makes the center change take effect on screen at once, ending that
    // property's animation as well.
    UIView::performWithoutAnimation([&] { view->setCenter(CGPointMake(10, 10)); });
    EXPECT_EQ(view->presentation().center, CGPointMake(10, 10));
}

TEST_F(UIViewAnimationTest, TheFrameTimerStopsWhenNothingRuns) {
    auto view = std::make_shared<UIView>();
    UIView::animateWithDuration(0.2, [&] { view->setAlpha(0); });
    // While an animation runs, the main run loop has a due time for the next frame. Once the 0.2 s
    // fade is over, nothing is scheduled.
    EXPECT_TRUE(NSRunLoop::main().nextDueTime().has_value());
    time.advance(0.5);
    EXPECT_FALSE(NSRunLoop::main().nextDueTime().has_value());
}

} // namespace
