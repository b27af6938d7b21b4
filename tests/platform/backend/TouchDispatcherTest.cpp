#include "platform/backend/TouchDispatcher.h"
#include "RecordingView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Events = std::vector<std::string>;

// A window 300 x 300 with a back view filling it, a front view at (100, 100) 100 x 100 and,
// inside the front view, a child at (10, 10) 20 x 20.
class TouchDispatcherTest : public ::testing::Test {
protected:
    TouchDispatcherTest() {
        root->addSubview(back);
        root->addSubview(front);
        front->addSubview(child);
        touches.setRootView(root);
    }

    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRectMake(0, 0, 300, 300));
    std::shared_ptr<RecordingView> back =
        std::make_shared<RecordingView>(CGRectMake(0, 0, 300, 300));
    std::shared_ptr<RecordingView> front =
        std::make_shared<RecordingView>(CGRectMake(100, 100, 100, 100));
    std::shared_ptr<RecordingView> child =
        std::make_shared<RecordingView>(CGRectMake(10, 10, 20, 20));
    TouchDispatcher touches;
};

TEST_F(TouchDispatcherTest, TheHitViewGetsEveryPhaseInItsOwnCoordinates) {
    touches.touchBegan(1, {150, 160}, 0);
    touches.touchMoved(1, {155, 170}, 0.1);
    // Outside the view it began in: still its touch.
    touches.touchMoved(1, {250, 20}, 0.2);
    touches.touchEnded(1, {260, 10}, 0.3);

    EXPECT_EQ(front->events,
              (Events{"began 50,60", "moved 55,70", "moved 150,-80", "ended 160,-90"}));
    EXPECT_TRUE(back->events.empty());
    EXPECT_TRUE(child->events.empty());
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, HitTestingSkipsViewsThatTakeNoTouches) {
    struct Case {
        const char* name;
        std::function<void()> change;
        RecordingView* expected;
    };
    const Case cases[] = {
        {"frontmost", [] {}, child.get()},
        {"hidden", [&] { child->setHidden(true); }, front.get()},
        {"noInteraction", [&] { child->setUserInteractionEnabled(false); }, front.get()},
        {"transparent", [&] { child->setAlpha(0); }, front.get()},
        {"parentHidden", [&] { front->setHidden(true); }, back.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* view : {back.get(), front.get(), child.get()}) {
            view->setHidden(false);
            view->setUserInteractionEnabled(true);
            view->setAlpha(1);
            view->events.clear();
        }
        c.change();
        touches.touchBegan(1, {115, 115}, 0);
        touches.touchEnded(1, {115, 115}, 0.1);
        EXPECT_EQ(c.expected->events.size(), 2u);
    }
}

TEST_F(TouchDispatcherTest, ATouchOutsideEveryViewIsDroppedWithItsLaterPhases) {
    touches.touchBegan(7, {400, 400}, 0);
    touches.touchMoved(7, {150, 150}, 0.1);
    touches.touchEnded(7, {150, 150}, 0.2);
    EXPECT_TRUE(front->events.empty());
    EXPECT_TRUE(back->events.empty());
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, MovesThatGoNowhereAreNotDelivered) {
    touches.touchBegan(1, {150, 150}, 0);
    touches.touchMoved(1, {150, 150}, 0.1);
    touches.touchEnded(1, {150, 150}, 0.2);
    EXPECT_EQ(front->events, (Events{"began 50,50", "ended 50,50"}));
}

TEST_F(TouchDispatcherTest, CancellingEndsEveryTouchOnce) {
    touches.touchBegan(1, {150, 150}, 0);
    touches.touchBegan(2, {20, 20}, 0);
    touches.cancelAllTouches(0.5);
    touches.touchEnded(1, {150, 150}, 0.6); // too late: already over
    EXPECT_EQ(front->events, (Events{"began 50,50", "cancelled 50,50"}));
    EXPECT_EQ(back->events, (Events{"began 20,20", "cancelled 20,20"}));
}

TEST_F(TouchDispatcherTest, ABeganWithoutTheEndOfTheLastOneCancelsTheLastOne) {
    touches.touchBegan(1, {150, 150}, 0);
    touches.touchBegan(1, {20, 20}, 1);
    EXPECT_EQ(front->events, (Events{"began 50,50", "cancelled 50,50"}));
    EXPECT_EQ(back->events, (Events{"began 20,20"}));
}

TEST_F(TouchDispatcherTest, QuickTapsInOnePlaceCountUp) {
    auto tapAt = [&](CGPoint p, double t) {
        touches.touchBegan(1, p, t);
        touches.touchEnded(1, p, t + 0.05);
        return front->lastTapCount;
    };
    EXPECT_EQ(tapAt({150, 150}, 0), 1);
    EXPECT_EQ(tapAt({152, 151}, 0.2), 2);
    EXPECT_EQ(tapAt({150, 150}, 0.4), 3);
    EXPECT_EQ(tapAt({150, 150}, 2), 1);   // too late
    EXPECT_EQ(tapAt({190, 190}, 2.2), 1); // too far
}

TEST_F(TouchDispatcherTest, AReleasedViewLosesItsTouchQuietly) {
    touches.touchBegan(1, {150, 150}, 0);
    std::weak_ptr<RecordingView> weak = front;
    front->removeFromSuperview();
    front.reset();
    EXPECT_TRUE(weak.expired()); // the touch holds its view weakly
    touches.touchMoved(1, {160, 160}, 0.1);
    touches.touchEnded(1, {160, 160}, 0.2);
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

} // namespace
