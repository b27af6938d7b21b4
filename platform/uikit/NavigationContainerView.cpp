#include "platform/uikit/NavigationContainerView.h"

#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

NavigationContainerView::NavigationContainerView(std::weak_ptr<UINavigationController> owner)
    : UIView(CGRect{{0, 0}, UIScreenDefaultSize})
    , owner_(std::move(owner)) {
}

void NavigationContainerView::layoutSubviews() {
    auto owner = owner_.lock();
    if (owner) {
        owner->layoutContainer();
    }
}

std::shared_ptr<UIView> NavigationContainerView::hitTest(CGPoint point) {
    auto owner = owner_.lock();
    ignoreNextTouch_ = false;
    // While screens slide, what is under the finger is not where it is drawn: as on the
    // phone, the container takes the touch and nothing in it hears of it.
    if (owner && owner->transitionCoordinator() && !isHidden() && isUserInteractionEnabled() &&
        pointInside(point)) {
        ignoreNextTouch_ = true;
        return sharedFromThis();
    }
    auto hit = UIView::hitTest(point);
    if (!hit || !owner || !owner->canBeginInteractivePop()) {
        return hit;
    }
    if (point.x > UINavigationController::edgeSwipeWidth) {
        return hit;
    }
    auto bar = owner->navigationBar();
    if (hit->isDescendantOfView(bar.get())) {
        return hit;
    }
    target_ = hit;
    return sharedFromThis();
}

void NavigationContainerView::touchesBegan(const UITouchSet& touches) {
    if (std::exchange(ignoreNextTouch_, false)) {
        ignored_.push_back(touches.front().get());
        return;
    }
    start_ = touches.front()->locationInView(this);
    startTime_ = touches.front()->timestamp();
    swiping_ = false;
}

void NavigationContainerView::touchesMoved(const UITouchSet& touches) {
    auto owner = owner_.lock();
    if (!owner || isIgnored(*touches.front())) {
        return;
    }
    CGPoint location = touches.front()->locationInView(this);
    CGFloat dx = location.x - start_.x;
    CGFloat dy = location.y - start_.y;
    if (!swiping_ && dx > dragThreshold && std::abs(dy) < dx && owner->canBeginInteractivePop()) {
        swiping_ = true;
        owner->beginInteractivePop();
    }
    if (swiping_) {
        owner->updateInteractivePop(progress(dx));
    }
}

void NavigationContainerView::touchesEnded(const UITouchSet& touches) {
    auto owner = owner_.lock();
    if (forget(*touches.front()) || !owner) {
        return;
    }
    auto& touch = *touches.front();
    CGPoint location = touch.locationInView(this);
    if (swiping_) {
        swiping_ = false;
        CGFloat dx = location.x - start_.x;
        double elapsed = std::max(0.001, touch.timestamp() - startTime_);
        // Past half the width, or flicked to the right, the pop goes through.
        bool finish = progress(dx) > 0.5 || (dx / elapsed > 500 && dx > 30);
        owner->endInteractivePop(finish);
    } else if (auto target = target_.lock()) {
        target->touchesBegan(touches);
        target->touchesEnded(touches);
    }
    target_.reset();
}

void NavigationContainerView::touchesCancelled(const UITouchSet& touches) {
    auto owner = owner_.lock();
    if (forget(*touches.front())) {
        return;
    }
    if (swiping_ && owner) {
        owner->endInteractivePop(false);
    }
    swiping_ = false;
    target_.reset();
}

CGFloat NavigationContainerView::progress(CGFloat dx) const {
    return std::clamp<CGFloat>(dx / std::max<CGFloat>(1, bounds().size.width), 0, 1);
}

bool NavigationContainerView::isIgnored(const UITouch& touch) const {
    return std::find(ignored_.begin(), ignored_.end(), &touch) != ignored_.end();
}

bool NavigationContainerView::forget(const UITouch& touch) {
    return std::erase(ignored_, &touch) > 0;
}
