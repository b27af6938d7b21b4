#pragma once

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UIView.h"
#include "support/VirtualTime.h"

#include <cmath>
#include <memory>

// One finger on a root view, as the window's input will deliver it: hit testing picks the
// view, which then receives every phase of the touch. Time moves on the virtual clock.
class Finger {
public:
    Finger(std::shared_ptr<UIView> root, VirtualTime& time)
        : root_(std::move(root))
        , time_(time) {}

    void down(CGPoint point) {
        target_ = root_->hitTest(point);
        touch_ = std::make_shared<UITouch>(target_, point, Clock::shared().uptime());
        if (target_) {
            target_->touchesBegan({touch_});
        }
        location_ = point;
    }
    void moveTo(CGPoint point) {
        location_ = point;
        touch_->update(UITouch::Phase::moved, point, Clock::shared().uptime());
        if (target_) {
            target_->touchesMoved({touch_});
        }
    }
    void up() {
        touch_->update(UITouch::Phase::ended, location_, Clock::shared().uptime());
        if (target_) {
            target_->touchesEnded({touch_});
        }
    }
    // Moves in even steps over `duration` seconds of the clock, then lifts the finger.
    void drag(CGPoint from, CGPoint to, double duration, int steps = 10) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            time_.advance(duration / steps);
            double t = double(i) / steps;
            moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        up();
    }
    void tap(CGPoint point, double hold = 0.05) {
        down(point);
        time_.advance(hold);
        up();
    }
    const std::shared_ptr<UIView>& target() const { return target_; }

private:
    std::shared_ptr<UIView> root_;
    VirtualTime& time_;
    std::shared_ptr<UIView> target_;
    std::shared_ptr<UITouch> touch_;
    CGPoint location_{};
};
