#include "platform/uikit/UIControl.h"
#include "platform/foundation/KeepAlive.h"

#include <algorithm>

namespace {

// How far outside its bounds a tracked finger still counts as inside, as on the phone.
constexpr CGFloat trackingMargin = 70;

} // namespace

UIControl::UIControl() = default;

UIControl::UIControl(CGRect frame)
    : UIView(frame) {
}

void UIControl::addTarget(std::weak_ptr<void> target, Action action, unsigned events) {
    addTarget(std::move(target), std::string(), std::move(action), events);
}

void UIControl::addTarget(std::weak_ptr<void> target, std::string name, Action action,
                          unsigned events) {
    if (!action || events == 0) {
        return;
    }
    // An empty weak pointer (no target) is equivalent to a default-constructed one.
    std::weak_ptr<void> none;
    bool hasTarget = target.owner_before(none) || none.owner_before(target);
    if (!name.empty()) {
        // The events this target and name already have stay registered once.
        for (const auto& entry : entries_) {
            bool sameTarget =
                !entry.target.owner_before(target) && !target.owner_before(entry.target);
            if (entry.name == name && entry.hasTarget == hasTarget && sameTarget) {
                events &= ~entry.events;
            }
        }
        if (events == 0) {
            return;
        }
    }
    entries_.push_back({std::move(target), hasTarget, std::move(name), std::move(action), events});
}

void UIControl::removeTarget(const std::shared_ptr<void>& target, unsigned events) {
    for (auto& entry : entries_) {
        if (!entry.hasTarget) {
            continue;
        }
        bool same = !entry.target.owner_before(target) && !target.owner_before(entry.target);
        if (same) {
            entry.events &= ~events;
        }
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.events == 0; });
}

unsigned UIControl::allControlEvents() const {
    unsigned events = 0;
    for (const auto& entry : entries_) {
        events |= entry.events;
    }
    return events;
}

void UIControl::sendActionsForControlEvents(unsigned events) {
    // An action may release the control or change the list; work on a copy.
    auto alive = keepAlive(*this);
    std::vector<Entry> entries = entries_;
    for (auto& entry : entries) {
        if (!(entry.events & events)) {
            continue;
        }
        if (entry.hasTarget && entry.target.expired()) {
            continue;
        }
        entry.action(*this);
    }
    std::erase_if(entries_,
                  [](const Entry& entry) { return entry.hasTarget && entry.target.expired(); });
}

void UIControl::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled && tracking_) {
        tracking_ = false;
        highlighted_ = false;
    }
    stateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned UIControl::state() const {
    unsigned state = UIControlStateNormal;
    if (highlighted_) {
        state |= UIControlStateHighlighted;
    }
    if (!enabled_) {
        state |= UIControlStateDisabled;
    }
    if (selected_) {
        state |= UIControlStateSelected;
    }
    return state;
}

void UIControl::stateDidChange() {
    setNeedsDisplay();
}

void UIControl::didTapInside() {
}

bool UIControl::isInsideForTracking(CGPoint point) const {
    CGRect area = CGRectInset(bounds(), -trackingMargin, -trackingMargin);
    return CGRectContainsPoint(area, point);
}

void UIControl::touchesBegan(const UITouchSet& touches) {
    if (!enabled_ || touches.empty() || tracking_) {
        return;
    }
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouchSet& touches) {
    if (!tracking_ || touches.empty()) {
        return;
    }
    bool inside = isInsideForTracking(touches.front()->locationInView(this));
    if (inside != touchInside_) {
        touchInside_ = inside;
        setHighlighted(inside);
        sendActionsForControlEvents(inside ? UIControlEventTouchDragEnter
                                           : UIControlEventTouchDragExit);
    }
    sendActionsForControlEvents(inside ? UIControlEventTouchDragInside
                                       : UIControlEventTouchDragOutside);
}

void UIControl::touchesEnded(const UITouchSet& touches) {
    if (!tracking_) {
        return;
    }
    auto alive = keepAlive(*this);
    bool inside =
        touches.empty() ? touchInside_ : isInsideForTracking(touches.front()->locationInView(this));
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    if (inside) {
        sendActionsForControlEvents(UIControlEventTouchUpInside);
        didTapInside();
    } else {
        sendActionsForControlEvents(UIControlEventTouchUpOutside);
    }
}

void UIControl::touchesCancelled(const UITouchSet&) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}
