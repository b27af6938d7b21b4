#pragma once

#include "platform/uikit/CGGeometry.h"

#include <memory>

class UIView;

// One finger on the screen. Locations are kept in the window's coordinates; `view` is the view
// the touch began in (hit testing), which receives every later phase of it.
class UITouch {
public:
    enum class Phase { began, moved, stationary, ended, cancelled };

    UITouch(std::weak_ptr<UIView> view, CGPoint windowLocation, double timestamp);

    CGPoint locationInView(const UIView* view) const; // nullptr: window coordinates
    CGPoint previousLocationInView(const UIView* view) const;
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    Phase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }

    // For the driver that delivers touches.
    void update(Phase phase, CGPoint windowLocation, double timestamp);
    void setTapCount(int count) { tapCount_ = count; }

private:
    std::weak_ptr<UIView> view_;
    CGPoint location_;
    CGPoint previousLocation_;
    double timestamp_;
    Phase phase_ = Phase::began;
    int tapCount_ = 1;
};
