#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <vector>

class UINavigationController;

// The navigation controller's view: lays out the bar and the screens, and takes drags that
// start at the left edge for the swipe back (a tap there still reaches the view under it).
class NavigationContainerView final : public UIView {
public:
    static constexpr CGFloat dragThreshold = 10;

    explicit NavigationContainerView(std::weak_ptr<UINavigationController> owner);

    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point) override;
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void touchesCancelled(const UITouchSet& touches) override;

private:
    CGFloat progress(CGFloat dx) const;
    bool isIgnored(const UITouch& touch) const;
    // True for a touch that began during a transition: it ends here.
    bool forget(const UITouch& touch);

    std::weak_ptr<UINavigationController> owner_; // the view may outlive its controller
    std::weak_ptr<UIView> target_;
    CGPoint start_;
    double startTime_ = 0;
    bool swiping_ = false;
    bool ignoreNextTouch_ = false;
    std::vector<const UITouch*> ignored_; // touches that began during a transition
};
