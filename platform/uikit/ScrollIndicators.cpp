#include "platform/uikit/ScrollIndicators.h"

#include "platform/foundation/NSTimer.h"
#include "platform/uikit/UIScrollView.h"

#include <algorithm>

namespace {

constexpr CGFloat thickness = 3;
constexpr CGFloat edge = 3;
constexpr CGFloat minimumLength = 36;
constexpr CGFloat squashedLength = 7;

UIEdgeInsets add(UIEdgeInsets a, UIEdgeInsets b) {
    return {a.top + b.top, a.left + b.left, a.bottom + b.bottom, a.right + b.right};
}

void invalidate(std::shared_ptr<NSTimer>& timer) {
    if (timer) {
        timer->invalidate();
    }
    timer.reset();
}

} // namespace

ScrollIndicators::~ScrollIndicators() {
    invalidate(timer_);
}

void ScrollIndicators::setShowsVertical(bool shows) {
    showsVertical_ = shows;
    if (!shows && knobs_[1]) {
        knobs_[1]->setHidden(true);
    }
}

void ScrollIndicators::setShowsHorizontal(bool shows) {
    showsHorizontal_ = shows;
    if (!shows && knobs_[0]) {
        knobs_[0]->setHidden(true);
    }
}

void ScrollIndicators::setVerticalInsets(UIEdgeInsets insets) {
    verticalInsets_ = insets;
    update();
}

void ScrollIndicators::setHorizontalInsets(UIEdgeInsets insets) {
    horizontalInsets_ = insets;
    update();
}

void ScrollIndicators::setInsets(UIEdgeInsets insets) {
    verticalInsets_ = insets;
    horizontalInsets_ = insets;
    update();
}

void ScrollIndicators::setAdjustsInsets(bool adjusts) {
    adjustsInsets_ = adjusts;
    update();
}

UIEdgeInsets ScrollIndicators::effectiveInsets(bool vertical) const {
    UIEdgeInsets insets = vertical ? verticalInsets_ : horizontalInsets_;
    return adjustsInsets_ ? add(insets, scrollView_.safeAreaInsets()) : insets;
}

void ScrollIndicators::show() {
    invalidate(timer_);
    bool wanted[2] = {showsHorizontal_ && scrollView_.canScrollHorizontally(),
                      showsVertical_ && scrollView_.canScrollVertically()};
    for (int i = 0; i < 2; ++i) {
        if (!wanted[i]) {
            continue;
        }
        auto& knob = knobs_[i];
        if (!knob) {
            knob = std::make_shared<UIView>();
            knob->setUserInteractionEnabled(false);
            knob->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
            knob->layer().setCornerRadius(thickness / 2);
            scrollView_.addSubview(knob);
        }
        UIView::performWithoutAnimation([&] {
            knob->setHidden(false);
            knob->setAlpha(1);
        });
    }
    keepInFront();
    update();
}

void ScrollIndicators::scheduleFade(double after) {
    invalidate(timer_);
    if (!knobs_[0] && !knobs_[1]) {
        return;
    }
    std::weak_ptr<UIView> weak = scrollView_.sharedFromThis();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(after, false, [weak](NSTimer&) {
        auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
        if (!self || self->phase_ != UIScrollView::Phase::idle) {
            return;
        }
        self->indicators_.fade();
    });
}

void ScrollIndicators::fade() {
    timer_.reset();
    std::weak_ptr<UIView> knobs[2] = {knobs_[0], knobs_[1]};
    UIView::animateWithDuration(0.25, [&] {
        for (auto& weakKnob : knobs) {
            if (auto knob = weakKnob.lock()) {
                knob->setAlpha(0);
            }
        }
    });
}

void ScrollIndicators::keepInFront() {
    for (auto& knob : knobs_) {
        if (!knob) {
            continue;
        }
        const auto& views = scrollView_.subviews();
        std::size_t n = views.size();
        bool nearFront = (n >= 1 && views[n - 1] == knob) || (n >= 2 && views[n - 2] == knob);
        if (!nearFront) {
            scrollView_.bringSubviewToFront(knob);
        }
    }
}

void ScrollIndicators::update() {
    CGRect b = scrollView_.bounds();
    CGPoint min = scrollView_.minimumContentOffset();
    CGPoint max = scrollView_.maximumContentOffset();
    UIEdgeInsets adjusted = scrollView_.adjustedContentInset();
    CGSize contentSize = scrollView_.contentSize();
    for (int i = 0; i < 2; ++i) {
        auto& knob = knobs_[i];
        if (!knob || knob->isHidden()) {
            continue;
        }
        bool vertical = i == 1;
        UIEdgeInsets insets = effectiveInsets(vertical);
        CGFloat track = vertical ? b.size.height - insets.top - insets.bottom
                                 : b.size.width - insets.left - insets.right;
        CGFloat content = vertical ? contentSize.height + adjusted.top + adjusted.bottom
                                   : contentSize.width + adjusted.left + adjusted.right;
        CGFloat visible = vertical ? b.size.height : b.size.width;
        CGFloat offset = vertical ? b.origin.y : b.origin.x;
        CGFloat lo = vertical ? min.y : min.x;
        CGFloat hi = vertical ? max.y : max.x;
        if (track <= 0 || content <= 0) {
            continue;
        }
        CGFloat length = std::max(minimumLength, track * std::min<CGFloat>(1, visible / content));
        length = std::min(length, track);
        // Past an edge the knob is squashed by the overshoot, as the content is stretched.
        CGFloat overshoot = offset < lo ? lo - offset : (offset > hi ? offset - hi : 0);
        length = std::max(squashedLength, length - overshoot);
        CGFloat progress = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
        CGFloat position = (track - length) * progress;
        if (vertical) {
            knob->setFrame({{b.origin.x + b.size.width - insets.right - edge - thickness,
                             b.origin.y + insets.top + position},
                            {thickness, length}});
        } else {
            knob->setFrame({{b.origin.x + insets.left + position,
                             b.origin.y + b.size.height - insets.bottom - edge - thickness},
                            {length, thickness}});
        }
    }
}
