/*
 * Tests a scroll view by driving touches, wheel events and the clock through a test driver. Each
 * test then checks the resulting offsets, insets, layout frames and delegate callbacks. The shared
 * fixture places a 300x400 scroll view inside a 300x400 root and attaches a recording delegate
 * before starting the driver. Tests read the delegate's recorded offsets and counters after
 * calling settle, so each motion must finish within that window. Recentring tests add a delegate
 * hook that reacts to each reported offset, so the scroll view is re-entered while it is still
 * reporting.
 */
#include "platform/uikit/UIScrollView.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/ScrollPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

// Keeps every offset passed to scrollViewDidScroll in order and counts the begin-dragging,
// end-decelerating and end-animation callbacks; tests use offsets.size() to count reports and
// offsets.back() for the last reported position.
class RecordingDelegate : public UIScrollViewDelegate {
public:
    std::vector<CGPoint> offsets;
    int endDecelerating = 0;
    int endAnimation = 0;
    int beginDragging = 0;
    // Runs after the offset is recorded, so any offset change it makes itself is reported later
    // and lands after the triggering entry.
    std::function<void(UIScrollView&)> onScroll;

    void scrollViewDidScroll(UIScrollView& scrollView) override {
        offsets.push_back(scrollView.contentOffset());
        if (onScroll) {
            onScroll(scrollView);
        }
    }
    void scrollViewWillBeginDragging(UIScrollView&) override { ++beginDragging; }
    void scrollViewDidEndDecelerating(UIScrollView&) override { ++endDecelerating; }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { ++endAnimation; }
};

class UIScrollViewTest : public ::testing::Test {
protected:
    // Root and scroll view are both 300x400 at the origin, so 400 is the visible height in the
    // range arithmetic below; the delegate is set before the driver starts.
    void SetUp() override {
        root = std::make_shared<UIView>(CGRectMake(0, 0, 300, 400));
        scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, 300, 400));
        root->addSubview(scrollView);
        delegate = std::make_shared<RecordingDelegate>();
        scrollView->setDelegate(delegate);
        driver.start(root);
    }
    // Three seconds of clock, long enough for every fling, spring, page snap and animation in
    // these tests to reach the exact rest values they assert.
    void settle() { driver.advance(3); }

    // The window size matches the root, so touch points and view coordinates line up.
    TestDriver driver{{.size = {300, 400}}};
    std::shared_ptr<UIView> root;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(UIScrollViewTest, OffsetIsTheBoundsOriginAndOnlyRealChangesAreReported) {
    scrollView->setContentSize({300, 2000});
    scrollView->setContentOffset({0, 120});
    EXPECT_EQ(scrollView->bounds().origin, CGPointMake(0, 120));
    // The single move from 0 to 120 produced exactly one report.
    ASSERT_EQ(delegate->offsets.size(), 1u);

    // Sets that leave the offset where it is say nothing.
    scrollView->setContentOffset({0, 120});
    // An animated move to the current offset reports nothing, even after the clock runs.
    scrollView->setContentOffset({0, 120}, true);
    scrollView->setBounds({{0, 120}, {300, 400}});
    // Shrinking the frame to 350 high changes only the bounds size; the origin stays at 120, so
    // there is still one report.
    scrollView->setFrame(CGRectMake(0, 0, 300, 350)); // a new size keeps the origin
    settle();
    EXPECT_EQ(delegate->offsets.size(), 1u);

    // Moving the bounds origin counts as scrolling: a second report, with value CGPointZero.
    scrollView->setBounds({{0, 0}, {300, 350}});
    ASSERT_EQ(delegate->offsets.size(), 2u);
    EXPECT_EQ(delegate->offsets.back(), CGPointZero);
}

// The minimum offset is minus the top inset, and the maximum is content height plus bottom inset
// minus visible height: 1000 + 71 - 400 = 671.
TEST_F(UIScrollViewTest, InsetsWidenTheRangeTheOffsetRestsIn) {
    scrollView->setContentSize({300, 1000});
    scrollView->setContentInset({20, 0, 71, 0});
    EXPECT_EQ(scrollView->minimumContentOffset(), CGPointMake(0, -20));
    EXPECT_EQ(scrollView->maximumContentOffset(), CGPointMake(0, 1000 + 71 - 400));

    // A flick past the end comes to rest exactly at the inset edge.
    scrollView->setContentOffset({0, 600});
    // 200 points in 0.05 s is about 4000 points per second from offset 600, far past 671, yet the
    // fling stops exactly at 671 with deceleration finished.
    driver.drag({150, 300}, {150, 100}, 0.05);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 671));
    EXPECT_FALSE(scrollView->isDecelerating());
}

// The safe area is 50 at the top and 34 at the bottom; the 1000-high content scrolls vertically,
// so both values join the vertical inset.
TEST_F(UIScrollViewTest, TheSafeAreaAddsToTheInsetOnScrollingAxesOnly) {
    driver.window().setSafeAreaInsets({50, 0, 34, 0});
    scrollView->setContentSize({300, 1000});
    // Layout applies the window's safe area to the scroll view.
    root->layoutIfNeeded();
    EXPECT_EQ(scrollView->adjustedContentInset(), UIEdgeInsetsMake(50, 0, 34, 0));
    // Content that rested at its top is moved below the covered part.
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, -50));

    // A horizontal pager keeps its pages: no vertical inset, and its own side insets as set.
    auto pager = std::make_shared<UIScrollView>(CGRectMake(0, 0, 300, 400));
    // This pager's content is exactly its own size, so it has no vertical scrolling and gets no
    // vertical safe-area inset; only its own 300-point side insets remain.
    root->addSubview(pager);
    pager->setContentSize({300, 400});
    pager->setContentInset({0, 300, 0, 300});
    root->layoutIfNeeded();
    EXPECT_EQ(pager->adjustedContentInset(), UIEdgeInsetsMake(0, 300, 0, 300));
    // It stays on the middle page at 0 instead of being moved by its insets.
    EXPECT_EQ(pager->contentOffset(), CGPointZero);

    // With never, the adjusted inset drops the safe area, leaving the unset content inset of zero.
    scrollView->setContentInsetAdjustmentBehavior(
        UIScrollViewContentInsetAdjustmentBehavior::never);
    EXPECT_EQ(scrollView->adjustedContentInset(), UIEdgeInsetsZero);
}

// Parameter is the window scale, the number of device pixels per point.
class UIScrollViewFlingTest : public ::testing::TestWithParam<CGFloat> {};

// The fling comes to rest where the release velocity projects it, on a whole device pixel of
// the window's scale.
TEST_P(UIScrollViewFlingTest, ReleaseDeceleratesToTheProjectedOffsetOnAPixel) {
    const CGFloat scale = GetParam();
    // A separate driver with the given scale; the scroll view itself is the started root.
    TestDriver driver({.size = {300, 400}, .scale = scale});
    auto scrollView = std::make_shared<UIScrollView>();
    auto delegate = std::make_shared<RecordingDelegate>();
    scrollView->setDelegate(delegate);
    scrollView->setContentSize({300, 20000});
    driver.start(scrollView);
    // 100 points in 0.1 s is 1000 points per second, moving the offset from 0 to 100 at release.
    driver.drag({150, 350}, {150, 250}, 0.1); // 1000 points per second upwards
    EXPECT_TRUE(scrollView->isDecelerating());
    double released = 100;
    // The expected projection is released + v / (1000 * -ln 0.998): -ln 0.998 is about 0.002002,
    // so 1000 / 2.002 is about 499.5 and the target is about 599.5.
    double projected = ScrollPhysics::projectedOffset(released, 1000);
    EXPECT_NEAR(projected, 100 + 1000 / (1000 * -std::log(0.998)), 1e-9); // about 600 points
    ASSERT_TRUE(driver.settle());
    EXPECT_FALSE(scrollView->isDecelerating());
    double rest = scrollView->contentOffset().y;
    // Within half a device pixel of the projection: 0.5 points at scale 1, 0.25 at scale 2, about
    // 0.167 at scale 3.
    EXPECT_NEAR(rest, projected, 0.5 / scale);
    // The rest lies on a pixel boundary, e.g. a multiple of 1/3 point at scale 3.
    EXPECT_EQ(rest * scale, std::round(rest * scale)) << "between pixels: " << rest;
    // The final rounding to a pixel is itself reported, so the last recorded offset is the rest.
    EXPECT_EQ(delegate->offsets.back().y, rest);
    EXPECT_EQ(delegate->endDecelerating, 1);
    // Monotonic on the way.
    for (std::size_t i = 1; i < delegate->offsets.size(); ++i) {
        EXPECT_GE(delegate->offsets[i].y, delegate->offsets[i - 1].y);
    }
}

// Runs the fling test at scales 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Scales, UIScrollViewFlingTest, ::testing::Values(1, 2, 3));

TEST_F(UIScrollViewTest, PullingPastTheTopStretchesLessThanTheFingerAndSpringsBack) {
    scrollView->setContentSize({300, 1000});
    driver.touchDown({150, 100});
    // Twenty 10-point moves pull the content down 200 points from the top edge, 0.02 s apart.
    for (int y = 110; y <= 300; y += 10) {
        driver.advance(0.02);
        driver.touchMove({150, double(y)});
    }
    // The offset goes negative but by less than the 200-point finger travel: the overscroll
    // resists.
    double stretched = scrollView->contentOffset().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200); // the finger moved 200 points
    // After half a second held still, the release carries no velocity, so only the spring back to
    // 0 remains.
    driver.advance(0.5);        // held still: no velocity left
    driver.touchUp();
    settle();
    EXPECT_EQ(scrollView->contentOffset(), CGPointZero);
}

struct PagingCase {
    double distance; // finger movement to the left, in points
    // Seconds the drag takes; with distance it sets the release speed.
    double duration;
    // The x offset after settling; pages are 300 wide, matching the view width.
    double expectedOffset;
};

// Runs on the shared fixture with a PagingCase parameter.
class UIScrollViewPagingTest : public UIScrollViewTest,
                               public ::testing::WithParamInterface<PagingCase> {};

TEST_P(UIScrollViewPagingTest, SettlesExactlyOnAPageMultiple) {
    const PagingCase& c = GetParam();
    scrollView->setPagingEnabled(true);
    // 1500 wide gives five 300-point pages; the drag starts on the page at 300.
    scrollView->setContentSize({1500, 400});
    scrollView->setContentOffset({300, 0});
    // Moving the finger left by distance increases the x offset.
    driver.drag({250, 200}, {250 - c.distance, 200}, c.duration);
    settle();
    // Compared with EXPECT_EQ, so paging must land on the page multiple exactly, with no
    // fractional remainder.
    EXPECT_EQ(scrollView->contentOffset().x, c.expectedOffset); // exact, not near
    EXPECT_EQ(delegate->offsets.back().x, c.expectedOffset);
    EXPECT_FALSE(scrollView->isDecelerating());
}

// Half a page is 150: 160 points at 160 pt/s passes it, while 60 points in 0.05 s (1200 pt/s) is
// carried by speed, and 260 fast still stops one page on at 600.
INSTANTIATE_TEST_SUITE_P(
    Drags, UIScrollViewPagingTest,
    ::testing::Values(PagingCase{40, 1.0, 300},    // slow and short: back to the same page
                      PagingCase{160, 1.0, 600},   // past half a page: the next one
                      PagingCase{60, 0.05, 600},   // short but fast: the flick carries it
                      PagingCase{-60, 0.05, 0},    // the other way
                      PagingCase{260, 0.05, 600},  // never more than one page per drag
                      PagingCase{-90, 1.0, 300})); // slow, under half a page

// With content as wide as the view and 300-point side insets, the offset ranges from -300 to 300,
// giving three pages.
TEST_F(UIScrollViewTest, PagerWithSideInsetsLandsOnEitherNeighbourAndTheSettleDoesNotLoop) {
    // Three pages, the current one at 0 and its neighbours at -W and +W, as a wrapping pager.
    scrollView->setPagingEnabled(true);
    scrollView->setContentSize({300, 400});
    scrollView->setContentInset({0, 300, 0, 300});
    std::vector<double> settled;
    // Records arrivals at -300, 0 and 300; on a neighbour it moves the bounds origin back to 0,
    // which is reported again as 0.
    delegate->onScroll = [&](UIScrollView& view) {
        double x = view.contentOffset().x;
        if (x == -300 || x == 300 || x == 0) {
            settled.push_back(x);
        }
        if (x == -300 || x == 300) {
            view.setBounds({{0, 0}, view.bounds().size});
        }
    };
    // A 160-point drag right in 0.2 s pushes the offset toward -300.
    driver.drag({100, 200}, {260, 200}, 0.2);
    settle();
    ASSERT_GE(settled.size(), 2u);
    // The last two records are the arrival at -300 and the re-centring at 0; after re-centring,
    // the settle does not snap again.
    EXPECT_EQ(settled[settled.size() - 2], -300);
    EXPECT_EQ(settled.back(), 0);
    EXPECT_EQ(scrollView->contentOffset(), CGPointZero);

    // An animated move to the next page arrives exactly too.
    settled.clear();
    // Animating to 300 reports exactly 300, then the hook's 0, and ends the animation once.
    scrollView->setContentOffset({300, 0}, true);
    settle();
    EXPECT_EQ(settled, (std::vector<double>{300, 0}));
    EXPECT_EQ(delegate->endAnimation, 1);
}

// A wrapping pager: three pages at -W, 0 and +W; arriving at a neighbour moves on one question
// and re-centres on the middle page by setting the bounds.
class RecentringPagerTest : public UIScrollViewTest {
protected:
    // Same three-page layout as above; question counts net pages moved, and recentreWithOffset
    // picks whether the hook re-centres with setContentOffset or setBounds.
    void SetUp() override {
        UIScrollViewTest::SetUp();
        scrollView->setPagingEnabled(true);
        scrollView->setContentSize({300, 400});
        scrollView->setContentInset({0, 300, 0, 300});
        delegate->onScroll = [this](UIScrollView& view) {
            double x = view.contentOffset().x;
            if (x == -300 || x == 300) {
                // Plus one for arriving at +300, minus one at -300.
                question += x > 0 ? 1 : -1;
                if (recentreWithOffset) {
                    // A plain setContentOffset also stops any deceleration, as the touch-catching
                    // test below shows; both recentring ways must give the same outcome.
                    view.setContentOffset({0, 0});
                } else {
                    view.setBounds({{0, 0}, view.bounds().size});
                }
            }
        };
    }
    // One touchpad swipe: `events` wheel events of `step` points, a frame apart.
    void swipe(int events, double step) {
        for (int i = 0; i < events; ++i) {
            // One frame at 60 Hz between events keeps them in the same swipe; only a longer gap
            // ends it, as in the pause test.
            scrollView->scrollByWheel({step, 0});
            driver.advance(1.0 / 60);
        }
    }
    // Net pages moved, counted only by arrivals at a neighbour.
    int question = 0;
    bool recentreWithOffset = false;
};

class RecentringPagerDragTest : public RecentringPagerTest,
                                public ::testing::WithParamInterface<bool> {};

// Runs once with each recentring way.
TEST_P(RecentringPagerDragTest, ADragThroughAPageBoundaryMovesOnePageAndKeepsItsGrip) {
    recentreWithOffset = GetParam();
    // 100 points left reaches offset 100; moving to -20 makes 300, arriving at +300, so the hook
    // re-centres to 0 and question becomes 1 mid-drag.
    driver.touchDown({280, 200});
    driver.advance(0.05);
    driver.touchMove({180, 200});
    driver.advance(0.05);
    driver.touchMove({-20, 200}); // exactly one page: the pager re-centres under the finger
    EXPECT_EQ(question, 1);
    EXPECT_EQ(scrollView->contentOffset().x, 0);
    driver.advance(0.05);
    // 40 more points left gives 40 from the re-centred 0, not 340: the drag continues from the new
    // offset.
    driver.touchMove({-60, 200}); // the content follows the finger from where it now is
    EXPECT_EQ(scrollView->contentOffset().x, 40);
    // 40 points in 0.01 s is a 4000 pt/s release, yet the view settles back to 0 and question
    // stays 1, because one drag moves at most one page.
    driver.advance(0.01);
    driver.touchUp(); // a fast flick, yet no further than the one page
    settle();
    EXPECT_EQ(question, 1);
    EXPECT_EQ(scrollView->contentOffset().x, 0);

    // Back the other way, slowly, past the boundary and a little back: still one page.
    driver.touchDown({20, 200});
    // Fifteen 20-point moves right, 300 points in all, reach -300; the hook re-centres and brings
    // question back to 0.
    for (double x = 20; x <= 320; x += 20) {
        driver.advance(0.05);
        driver.touchMove({x, 200});
    }
    driver.advance(0.05);
    // 20 points back left leaves the offset at +20, under half a page.
    driver.touchMove({300, 200});
    // The pause removes velocity, so the release settles back to 0.
    driver.advance(0.5);
    driver.touchUp();
    settle();
    EXPECT_EQ(question, 0);
    EXPECT_EQ(scrollView->contentOffset().x, 0);
}

// Names each instance by its recentring way.
INSTANTIATE_TEST_SUITE_P(Recentring, RecentringPagerDragTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "bySetContentOffset" : "bySetBounds";
                         });

struct WheelCase {
    const char* name;
    int events;
    double step;
    // Net pages expected after the swipe settles.
    int expectedQuestion;
};

class RecentringPagerWheelTest : public RecentringPagerTest,
                                 public ::testing::WithParamInterface<WheelCase> {};

// Every wheel case ends re-centred on the middle page.
TEST_P(RecentringPagerWheelTest, OneSwipeMovesAtMostOnePage) {
    const WheelCase& c = GetParam();
    swipe(c.events, c.step);
    settle();
    EXPECT_EQ(question, c.expectedQuestion);
    EXPECT_EQ(scrollView->contentOffset().x, 0);
}

// 60 x 25 = 1500 points is five pages, yet one page; 10 x 30 = 300 lands on the boundary; 8 x 20 =
// 160 passes the 150 half; 5 x 20 = 100 does not.
INSTANTIATE_TEST_SUITE_P(
    Swipes, RecentringPagerWheelTest,
    testing::Values(WheelCase{"longSwipeForward", 60, 25, 1}, // five pages' worth
                    WheelCase{"longSwipeBack", 60, -25, -1},  //
                    WheelCase{"exactlyOnePage", 10, 30, 1},   // lands on the boundary
                    WheelCase{"pastHalfAPage", 8, 20, 1},     // settles on the next page
                    WheelCase{"underHalfAPage", 5, 20, 0}),   // settles back
    [](const testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

// Each 40 x 30 = 1200-point swipe counts as one page; the 0.3 s gap makes them two swipes, so
// question reaches 2.
TEST_F(RecentringPagerTest, SwipesAfterAPauseMoveOnePageEach) {
    swipe(40, 30);
    driver.advance(0.3); // the pause ends the swipe
    swipe(40, 30);
    settle();
    EXPECT_EQ(question, 2);
    EXPECT_EQ(scrollView->contentOffset().x, 0);
}

// 3000 wide is ten pages; 1500 points of wheel in one swipe still stop on the next page at 300.
TEST_F(UIScrollViewTest, AWheelSwipeOnAPagingViewMovesOnePage) {
    scrollView->setPagingEnabled(true);
    scrollView->setContentSize({3000, 400});
    for (int i = 0; i < 60; ++i) {
        scrollView->scrollByWheel({25, 0});
        driver.advance(1.0 / 60);
    }
    settle();
    EXPECT_EQ(scrollView->contentOffset().x, 300);
}

TEST_F(UIScrollViewTest, TheContentGuideSizesTheContentAndTheFrameGuideIsTheVisibleFrame) {
    // Three pages side by side around the content, each as large as the visible frame.
    auto pager = std::make_shared<UIScrollView>();
    // The pager is placed only by the constraints below.
    pager->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(pager);
    std::shared_ptr<UIView> pages[3];
    for (auto& page : pages) {
        page = std::make_shared<UIView>();
        page->setTranslatesAutoresizingMaskIntoConstraints(false);
        pager->addSubview(page);
    }
    UILayoutGuide& content = pager->contentLayoutGuide();
    UILayoutGuide& frame = pager->frameLayoutGuide();
    // 10 points in from each side of the 300-wide root gives 280 wide, 50 down and 200 high; the
    // content guide takes the frame guide's size, pages[1] sits on the content, pages[0] left of
    // it and pages[2] right of it.
    Constraints constraints{
        pager->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10),
        pager->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -10),
        pager->topAnchor().constraintEqualToAnchor(root->topAnchor(), 50),
        pager->heightAnchor().constraintEqualToConstant(200),
        content.widthAnchor().constraintEqualToAnchor(frame.widthAnchor()),
        content.heightAnchor().constraintEqualToAnchor(frame.heightAnchor()),
        pages[1]->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        pages[0]->trailingAnchor().constraintEqualToAnchor(pages[1]->leadingAnchor()),
        pages[2]->leadingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
    };
    for (auto& page : pages) {
        constraints.push_back(page->topAnchor().constraintEqualToAnchor(content.topAnchor()));
        constraints.push_back(page->widthAnchor().constraintEqualToAnchor(frame.widthAnchor()));
        constraints.push_back(page->heightAnchor().constraintEqualToAnchor(frame.heightAnchor()));
    }
    NSLayoutConstraint::activateConstraints(constraints);
    root->layoutIfNeeded();
    // The content size comes from the content guide's constrained size.
    EXPECT_EQ(pager->contentSize(), CGSizeMake(280, 200));
    EXPECT_EQ(content.layoutFrame(), CGRectMake(0, 0, 280, 200));
    // pages[0] lies outside the content, reachable only through the side insets added next.
    EXPECT_EQ(pages[0]->frame(), CGRectMake(-280, 0, 280, 200));
    EXPECT_EQ(pages[1]->frame(), CGRectMake(0, 0, 280, 200));
    EXPECT_EQ(pages[2]->frame(), CGRectMake(280, 0, 280, 200));

    // Scrolled, the pages stay on the content; a view on the frame guide stays in view.
    pager->setContentInset({0, 280, 0, 280});
    auto badge = std::make_shared<UIView>();
    badge->setTranslatesAutoresizingMaskIntoConstraints(false);
    pager->addSubview(badge);
    NSLayoutConstraint::activateConstraints({
        badge->trailingAnchor().constraintEqualToAnchor(frame.trailingAnchor(), -8),
        badge->topAnchor().constraintEqualToAnchor(frame.topAnchor(), 8),
        badge->widthAnchor().constraintEqualToConstant(20),
        badge->heightAnchor().constraintEqualToConstant(20),
    });
    // Offset 280 shows pages[2] in the visible frame.
    pager->setContentOffset({280, 0});
    root->layoutIfNeeded();
    // Pages pinned to the content guide keep their frames when scrolled.
    EXPECT_EQ(pages[2]->frame(), CGRectMake(280, 0, 280, 200));
    // The badge is pinned to the frame guide, so in window coordinates x = 10 + 280 - 8 - 20 = 262
    // and y = 50 + 8 = 58; the frame guide's rectangle moves to x 280 in the scroll view's bounds.
    EXPECT_EQ(badge->convertPoint(CGPointZero, nullptr), CGPointMake(10 + 280 - 28, 58));
    EXPECT_EQ(frame.layoutFrame(), CGRectMake(280, 0, 280, 200));

    // A wider window makes wider pages and more content.
    root->setFrame(CGRectMake(0, 0, 500, 400));
    root->layoutIfNeeded();
    EXPECT_EQ(pager->contentSize(), CGSizeMake(480, 200));
    EXPECT_EQ(pages[2]->frame(), CGRectMake(480, 0, 480, 200));
}

TEST_F(UIScrollViewTest, AnimatedOffsetMovesOnTheClockAndArrivesExactly) {
    scrollView->setContentSize({300, 5000});
    scrollView->setContentOffset({0, 1234.5}, true);
    // The animated set changes nothing until the clock advances.
    EXPECT_EQ(scrollView->contentOffset(), CGPointZero); // nothing before the clock moves
    // Partway through, the offset lies strictly between start and target.
    driver.advance(0.15);
    double midway = scrollView->contentOffset().y;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1234.5);
    settle();
    // It arrives at exactly 1234.5 and ends the animation once.
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 1234.5));
    EXPECT_EQ(delegate->endAnimation, 1);
}

TEST_F(UIScrollViewTest, ATouchCatchesMovingContentWithoutTappingIt) {
    scrollView->setContentSize({300, 20000});
    // 200 points in 0.1 s, 2000 points per second, still decelerating 0.1 s later.
    driver.drag({150, 350}, {150, 150}, 0.1);
    driver.advance(0.1);
    ASSERT_TRUE(scrollView->isDecelerating());
    // The tap stops the fling, and the offset holds from then on.
    driver.tap({150, 200});
    double caught = scrollView->contentOffset().y;
    EXPECT_FALSE(scrollView->isDecelerating());
    settle();
    EXPECT_EQ(scrollView->contentOffset().y, caught);

    // A plain setContentOffset stops motion too, even when it changes nothing.
    driver.drag({150, 350}, {150, 150}, 0.1);
    driver.advance(0.1);
    // Setting the current offset unanimated also stops deceleration.
    scrollView->setContentOffset(scrollView->contentOffset(), false);
    EXPECT_FALSE(scrollView->isDecelerating());
}

TEST_F(UIScrollViewTest, WheelScrollsWithinTheEdgesAndPassesOtherAxesOut) {
    // The outer view is 900 wide, three 300-point pages across, and now holds the inner view.
    auto outer = std::make_shared<UIScrollView>(CGRectMake(0, 0, 300, 400));
    outer->setContentSize({900, 400});
    scrollView->removeFromSuperview();
    root->addSubview(outer);
    outer->addSubview(scrollView);
    scrollView->setContentSize({300, 1000});

    // scrollByWheel returns true when the event moved this view or, as below, an enclosing one.
    EXPECT_TRUE(scrollView->scrollByWheel({0, 250}));
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 250));
    // 5000 is clamped to the maximum offset 1000 - 400 = 600.
    EXPECT_TRUE(scrollView->scrollByWheel({0, 5000}));
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 600));
    // The inner view cannot move sideways; its enclosing one can.
    EXPECT_TRUE(scrollView->scrollByWheel({120, 0}));
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 600));
    EXPECT_EQ(outer->contentOffset(), CGPointMake(120, 0));

    // A paging view never rests between pages once the wheel stops.
    outer->setPagingEnabled(true);
    // From 120, another 70 reaches 190, past half of the page at 300, so it snaps there.
    outer->scrollByWheel({70, 0});
    settle();
    EXPECT_EQ(outer->contentOffset(), CGPointMake(300, 0));
}

TEST_F(UIScrollViewTest, ADragAlongAnAxisTheInnerViewCannotScrollMovesTheOuterOne) {
    auto outer = std::make_shared<UIScrollView>(CGRectMake(0, 0, 300, 400));
    outer->setContentSize({900, 400});
    outer->setPagingEnabled(true);
    scrollView->removeFromSuperview();
    root->addSubview(outer);
    outer->addSubview(scrollView);
    scrollView->setContentSize({300, 1000});

    // Mostly vertical (10 across, 200 up): only the inner view scrolls, and it holds the touch.
    driver.drag({150, 300}, {160, 100}, 0.3);
    settle();
    EXPECT_EQ(driver.touchedView(), scrollView);
    EXPECT_EQ(outer->contentOffset(), CGPointZero);
    double scrolled = scrollView->contentOffset().y;
    EXPECT_GT(scrolled, 0);

    // Mostly horizontal (200 left, 10 down): the inner view cannot scroll sideways, so the outer
    // one pages to 300 while the inner keeps its y.
    driver.drag({250, 200}, {50, 210}, 0.3);
    settle();
    EXPECT_EQ(driver.touchedView(), scrollView);
    EXPECT_EQ(outer->contentOffset(), CGPointMake(300, 0));
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, scrolled));
}

TEST_F(UIScrollViewTest, IndicatorsShowWhileScrollingAndFadeAfterwards) {
    scrollView->setContentSize({300, 4000});
    scrollView->setVerticalScrollIndicatorInsets({10, 0, 20, 0});
    // 100 points over 0.5 s keeps the indicator visible at the moment of checking.
    driver.drag({150, 300}, {150, 200}, 0.5);
    const auto& indicator = scrollView->verticalScrollIndicator();
    ASSERT_TRUE(indicator);
    // The content is no wider than the view, so there is no horizontal indicator.
    EXPECT_EQ(scrollView->horizontalScrollIndicator(), nullptr); // nothing to scroll sideways
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_EQ(indicator->alpha(), 1);
    CGRect frame = indicator->frame();
    // The frame is in content coordinates and stays between offset + 10 and offset + 400 - 20,
    // inside the indicator insets.
    EXPECT_GE(frame.origin.y, scrollView->contentOffset().y + 10);
    EXPECT_LE(CGRectGetMaxY(frame), scrollView->contentOffset().y + 400 - 20);
    // As the last subview, the indicator is drawn above the content.
    EXPECT_EQ(scrollView->subviews().back(), indicator);
    settle();
    // After the motion ends, the indicator fades to alpha 0.
    EXPECT_EQ(indicator->alpha(), 0);
}

} // namespace
