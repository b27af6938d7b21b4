#include "platform/backend/TouchDispatcher.h"

#include "platform/uikit/UIView.h"

#include <cmath>

int TouchDispatcher::tapCountFor(const std::shared_ptr<UIView>& view, CGPoint location,
                                 double timestamp) const {
    if (lastTap_.count == 0 || lastTap_.view.lock() != view ||
        timestamp - lastTap_.timestamp > multipleTapInterval ||
        std::hypot(location.x - lastTap_.location.x, location.y - lastTap_.location.y) >
            multipleTapDistance) {
        return 1;
    }
    return lastTap_.count + 1;
}

void TouchDispatcher::touchBegan(TouchID id, CGPoint location, double timestamp) {
    if (touches_.contains(id)) {
        touchCancelled(id, timestamp); // its end was lost; never leave a view tracking forever
    }
    auto root = root_.lock();
    std::shared_ptr<UIView> view = root ? root->hitTest(location) : nullptr;
    if (!view) {
        touches_.emplace(id, nullptr);
        return;
    }
    auto touch = std::make_shared<UITouch>(view, location, timestamp);
    touch->setTapCount(tapCountFor(view, location, timestamp));
    touches_.emplace(id, touch);
    view->touchesBegan({touch});
}

void TouchDispatcher::touchMoved(TouchID id, CGPoint location, double timestamp) {
    auto it = touches_.find(id);
    if (it == touches_.end() || !it->second) {
        return;
    }
    auto touch = it->second;
    if (touch->locationInView(nullptr) == location) {
        return;
    }
    touch->update(UITouch::Phase::moved, location, timestamp);
    if (auto view = touch->view()) {
        view->touchesMoved({touch});
    }
}

void TouchDispatcher::touchEnded(TouchID id, CGPoint location, double timestamp) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    auto touch = std::move(it->second);
    touches_.erase(it);
    if (!touch) {
        return;
    }
    touch->update(UITouch::Phase::ended, location, timestamp);
    if (auto view = touch->view()) {
        lastTap_ = {view, location, timestamp, touch->tapCount()};
        view->touchesEnded({touch});
    }
}

void TouchDispatcher::touchCancelled(TouchID id, double timestamp) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    auto touch = std::move(it->second);
    touches_.erase(it);
    if (!touch) {
        return;
    }
    touch->update(UITouch::Phase::cancelled, touch->locationInView(nullptr), timestamp);
    lastTap_ = {};
    if (auto view = touch->view()) {
        view->touchesCancelled({touch});
    }
}

void TouchDispatcher::cancelAllTouches(double timestamp) {
    while (!touches_.empty()) {
        touchCancelled(touches_.begin()->first, timestamp);
    }
}

std::shared_ptr<UIView> TouchDispatcher::viewForTouch(TouchID id) const {
    auto it = touches_.find(id);
    return it != touches_.end() && it->second ? it->second->view() : nullptr;
}
