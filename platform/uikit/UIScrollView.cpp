#include "platform/uikit/UIScrollView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/foundation/NSTimer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double frameInterval = 1.0 / 60;
constexpr double velocityWindow = 0.1; // seconds of finger movement that make the release velocity
constexpr double wheelSettleDelay = 0.2;

void invalidate(std::shared_ptr<NSTimer>& timer) {
    if (timer) {
        timer->invalidate();
    }
    timer.reset();
}

} // namespace

UIScrollView::UIScrollView() {
    setClipsToBounds(true);
}

UIScrollView::UIScrollView(CGRect frame)
    : UIView(frame) {
    setClipsToBounds(true);
}

UIScrollView::~UIScrollView() {
    for (auto* guide : {contentGuide_.get(), frameGuide_.get()}) {
        if (guide) {
            guide->owningView_ = nullptr;
        }
    }
    invalidate(contentTouchTimer_);
    invalidate(motionTimer_);
    invalidate(wheelTimer_);
}

double UIScrollView::now() const {
    return Clock::shared().uptime();
}

// MARK: Offset and content

UILayoutGuide& UIScrollView::contentLayoutGuide() {
    if (!contentGuide_) {
        contentGuide_ = std::make_shared<UILayoutGuide>(UILayoutGuide::Kind::scrollContent);
        contentGuide_->owningView_ = this;
    }
    return *contentGuide_;
}

UILayoutGuide& UIScrollView::frameLayoutGuide() {
    if (!frameGuide_) {
        frameGuide_ = std::make_shared<UILayoutGuide>(UILayoutGuide::Kind::scrollFrame);
        frameGuide_->owningView_ = this;
    }
    return *frameGuide_;
}

void UIScrollView::setContentSize(CGSize size) {
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    indicators_.update();
}

void UIScrollView::setContentOffset(CGPoint offset) {
    stopMotion();
    movedFromOutside(offset);
    applyContentOffset(offset);
}

void UIScrollView::movedFromOutside(CGPoint offset) {
    CGPoint old = contentOffset();
    if (offset == old) {
        return;
    }
    // A pager re-centring on its middle page, say. A finger that is down keeps its grip on the
    // content from where it now is, and the one page a drag or a wheel swipe may move counts
    // from the new place, so that neither carries on from the old one.
    CGPoint delta{offset.x - old.x, offset.y - old.y};
    if (isTracking()) {
        dragStartOffset_ = offset;
        if (touch_) {
            touchStart_ = touch_->locationInView(nullptr);
        }
        pageStart_.x += delta.x;
        pageStart_.y += delta.y;
    }
    wheelStart_.x += delta.x;
    wheelStart_.y += delta.y;
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopMotion();
    CGPoint from = contentOffset();
    if (from == offset) {
        return;
    }
    motion_[0].startCurve(from.x, offset.x);
    motion_[1].startCurve(from.y, offset.y);
    startMotion(Phase::animating);
}

void UIScrollView::setBounds(CGRect bounds) {
    movedFromOutside(bounds.origin);
    moveBounds(bounds);
}

void UIScrollView::moveBounds(CGRect bounds) {
    CGPoint old = contentOffset();
    UIView::setBounds(bounds);
    if (contentOffset() == old) {
        return;
    }
    auto alive = keepAlive(*this);
    if (frameGuide_ && frameGuide_->positionConstrained_) {
        setNeedsLayout(); // the frame guide moves over the content
    }
    contentOffsetDidChange();
    indicators_.update();
    if (auto delegate = delegate_.lock()) {
        delegate->scrollViewDidScroll(*this);
    }
}

void UIScrollView::applyContentOffset(CGPoint offset) {
    moveBounds({offset, bounds().size});
}

void UIScrollView::shiftContentOffset(CGPoint delta) {
    if (delta == CGPointZero) {
        return;
    }
    motion_[0].shift(delta.x);
    motion_[1].shift(delta.y);
    dragStartOffset_.x += delta.x;
    dragStartOffset_.y += delta.y;
    pageStart_.x += delta.x;
    pageStart_.y += delta.y;
    CGPoint offset = contentOffset();
    applyContentOffset({offset.x + delta.x, offset.y + delta.y});
}

void UIScrollView::setContentInset(UIEdgeInsets inset) {
    if (inset == contentInset_) {
        return;
    }
    contentInset_ = inset;
    indicators_.update();
}

void UIScrollView::setContentInsetAdjustmentBehavior(
    UIScrollViewContentInsetAdjustmentBehavior behavior) {
    adjustmentBehavior_ = behavior;
    indicators_.update();
}

UIEdgeInsets UIScrollView::adjustedContentInset() const {
    using Behavior = UIScrollViewContentInsetAdjustmentBehavior;
    UIEdgeInsets inset = contentInset_;
    if (adjustmentBehavior_ == Behavior::never) {
        return inset;
    }
    UIEdgeInsets safe = safeAreaInsets();
    if (safe == UIEdgeInsetsZero) {
        return inset;
    }
    bool always = adjustmentBehavior_ == Behavior::always;
    CGSize size = bounds().size;
    // Only the axes that scroll take the safe area, so a pager keeps its pages where they are.
    bool vertical = always || alwaysBounceVertical_ ||
                    contentSize_.height + contentInset_.top + contentInset_.bottom > size.height;
    bool horizontal = always || alwaysBounceHorizontal_ ||
                      contentSize_.width + contentInset_.left + contentInset_.right > size.width;
    if (vertical) {
        inset.top += safe.top;
        inset.bottom += safe.bottom;
    }
    if (horizontal) {
        inset.left += safe.left;
        inset.right += safe.right;
    }
    return inset;
}

CGPoint UIScrollView::minimumContentOffset() const {
    UIEdgeInsets inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

CGPoint UIScrollView::maximumContentOffset() const {
    UIEdgeInsets inset = adjustedContentInset();
    CGSize size = bounds().size;
    return {std::max(-inset.left, contentSize_.width + inset.right - size.width),
            std::max(-inset.top, contentSize_.height + inset.bottom - size.height)};
}

bool UIScrollView::canScrollHorizontally() const {
    if (!scrollEnabled_) {
        return false;
    }
    UIEdgeInsets inset = adjustedContentInset();
    return alwaysBounceHorizontal_ ||
           contentSize_.width + inset.left + inset.right > bounds().size.width;
}

bool UIScrollView::canScrollVertically() const {
    if (!scrollEnabled_) {
        return false;
    }
    UIEdgeInsets inset = adjustedContentInset();
    return alwaysBounceVertical_ ||
           contentSize_.height + inset.top + inset.bottom > bounds().size.height;
}

void UIScrollView::setScrollEnabled(bool enabled) {
    if (enabled == scrollEnabled_) {
        return;
    }
    scrollEnabled_ = enabled;
    if (!enabled && phase_ == Phase::dragging) {
        endDrag(now());
    }
}

UIScrollView* UIScrollView::enclosingScrollView(bool horizontal) const {
    for (UIView* view = superviewPointer(); view; view = view->superviewPointer()) {
        auto* scrollView = dynamic_cast<UIScrollView*>(view);
        if (scrollView && (horizontal ? scrollView->canScrollHorizontally()
                                      : scrollView->canScrollVertically())) {
            return scrollView;
        }
    }
    return nullptr;
}

// MARK: Touches

std::shared_ptr<UIView> UIScrollView::hitTest(CGPoint point) {
    auto hit = UIView::hitTest(point);
    if (!hit) {
        return nullptr;
    }
    // An inner scroll view has already taken the touch for its own content.
    if (hit.get() != this && dynamic_cast<UIScrollView*>(hit.get())) {
        return hit;
    }
    return sharedFromThis();
}

void UIScrollView::touchesBegan(const UITouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    if (forwarding_ > 0) {
        // Delivered to the content and handed back up by it: nobody under the finger took it.
        contentTouchBegan(*touches.front());
        return;
    }
    // One finger at a time; a finger whose end never arrived (its view went away) is dropped.
    if (touch_ && touch_->phase() != UITouch::Phase::ended &&
        touch_->phase() != UITouch::Phase::cancelled) {
        return;
    }
    if (touch_) {
        cancelContentTouch();
        finishTouch();
    }
    touch_ = touches.front();
    touchStart_ = touch_->locationInView(nullptr);
    samples_ = {{touch_->timestamp(), touchStart_}};
    contentBegan_ = false;
    handedOffTo_ = nullptr;
    touchStoppedMotion_ = phase_ == Phase::decelerating || phase_ == Phase::animating;
    stopMotion();
    dragStartOffset_ = contentOffset();
    pageStart_ = dragStartOffset_;
    phase_ = Phase::tracking;
    auto target = UIView::hitTest(touch_->locationInView(this));
    contentTarget_ = target ? target : sharedFromThis();
    // A touch that catches moving content only stops it.
    if (touchStoppedMotion_) {
        return;
    }
    if (!delaysContentTouches_ || !scrollEnabled_) {
        deliverContentBegan();
        return;
    }
    std::weak_ptr<UIView> weak = sharedFromThis();
    contentTouchTimer_ =
        NSTimer::scheduledTimerWithTimeInterval(contentTouchDelay, false, [weak](NSTimer&) {
            if (auto self = std::static_pointer_cast<UIScrollView>(weak.lock())) {
                self->deliverContentBegan();
            }
        });
}

void UIScrollView::touchesMoved(const UITouchSet& touches) {
    if (forwarding_ > 0 || touches.empty() || touches.front() != touch_) {
        return;
    }
    if (handedOffTo_) {
        if (auto outer = handedOffToView_.lock()) {
            handedOffTo_->touchesMoved(touches);
        }
        return;
    }
    CGPoint location = touch_->locationInView(nullptr);
    double time = touch_->timestamp();
    samples_.push_back({time, location});
    while (samples_.size() > 2 && samples_.front().time < time - velocityWindow) {
        samples_.erase(samples_.begin());
    }

    if (phase_ == Phase::tracking) {
        CGFloat dx = location.x - touchStart_.x;
        CGFloat dy = location.y - touchStart_.y;
        bool horizontal = std::abs(dx) > std::abs(dy);
        bool canH = canScrollHorizontally();
        bool canV = canScrollVertically();
        if (std::hypot(dx, dy) <= dragThreshold ||
            (!canH && !canV && !enclosingScrollView(horizontal))) {
            if (contentBegan_) {
                deliverToContent(&UIResponder::touchesMoved);
            }
            return;
        }
        if (!(horizontal ? canH : canV)) {
            if (UIScrollView* outer = enclosingScrollView(horizontal)) {
                cancelContentTouch();
                handedOffTo_ = outer;
                handedOffToView_ = outer->sharedFromThis();
                phase_ = Phase::idle;
                outer->takeOverDrag(touch_, touchStart_, samples_.front().time);
                outer->touchesMoved(touches);
                return;
            }
        }
        if (!canH && !canV) {
            if (contentBegan_) {
                deliverToContent(&UIResponder::touchesMoved);
            }
            return;
        }
        beginDrag();
    }
    if (phase_ == Phase::dragging) {
        dragTo(location);
    }
}

void UIScrollView::touchesEnded(const UITouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    if (forwarding_ > 0) {
        contentTouchEnded(*touches.front());
        return;
    }
    if (touches.front() != touch_) {
        return;
    }
    auto alive = keepAlive(*this);
    if (handedOffTo_) {
        if (auto outer = handedOffToView_.lock()) {
            handedOffTo_->touchesEnded(touches);
        }
        finishTouch();
        return;
    }
    double time = touch_->timestamp();
    samples_.push_back({time, touch_->locationInView(nullptr)});
    if (phase_ == Phase::dragging) {
        endDrag(time);
    } else if (phase_ == Phase::tracking && !touchStoppedMotion_) {
        // A tap: what the delay held back is delivered now, then its end.
        deliverContentBegan();
        deliverToContent(&UIResponder::touchesEnded);
    } else if (phase_ == Phase::tracking) {
        endDrag(time); // brings content caught past an edge back
    }
    finishTouch();
}

void UIScrollView::touchesCancelled(const UITouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    if (forwarding_ > 0) {
        contentTouchCancelled(*touches.front());
        return;
    }
    if (touches.front() != touch_) {
        return;
    }
    auto alive = keepAlive(*this);
    if (handedOffTo_) {
        if (auto outer = handedOffToView_.lock()) {
            handedOffTo_->touchesCancelled(touches);
        }
        finishTouch();
        return;
    }
    cancelContentTouch();
    if (phase_ == Phase::dragging || (phase_ == Phase::tracking && touchStoppedMotion_)) {
        samples_.clear();
        endDrag(touch_->timestamp());
    }
    finishTouch();
}

void UIScrollView::takeOverDrag(const std::shared_ptr<UITouch>& touch, CGPoint startLocation,
                                double startTime) {
    stopMotion();
    touch_ = touch;
    touchStart_ = startLocation;
    samples_ = {{startTime, startLocation}};
    dragStartOffset_ = contentOffset();
    pageStart_ = dragStartOffset_;
    contentBegan_ = false;
    contentTarget_.reset();
    touchStoppedMotion_ = true; // nothing to deliver to this view's content
    handedOffTo_ = nullptr;
    phase_ = Phase::tracking;
}

void UIScrollView::deliverContentBegan() {
    invalidate(contentTouchTimer_);
    if (contentBegan_ || !touch_ || touchStoppedMotion_) {
        return;
    }
    contentBegan_ = true;
    deliverToContent(&UIResponder::touchesBegan);
}

void UIScrollView::deliverToContent(void (UIResponder::*handler)(const UITouchSet&)) {
    if (!touch_ || !contentBegan_) {
        return;
    }
    auto target = contentTarget_.lock();
    if (!target || target.get() == this) {
        if (handler == &UIResponder::touchesBegan) {
            contentTouchBegan(*touch_);
        }
        if (handler == &UIResponder::touchesEnded) {
            contentTouchEnded(*touch_);
        }
        if (handler == &UIResponder::touchesCancelled) {
            contentTouchCancelled(*touch_);
        }
        return;
    }
    auto alive = keepAlive(*this);
    UITouchSet touches{touch_};
    ++forwarding_;
    ((*target).*handler)(touches);
    --forwarding_;
}

void UIScrollView::cancelContentTouch() {
    invalidate(contentTouchTimer_);
    if (contentBegan_) {
        deliverToContent(&UIResponder::touchesCancelled);
    }
    contentBegan_ = false;
    touchStoppedMotion_ = true; // nothing more goes to the content for this touch
}

void UIScrollView::finishTouch() {
    invalidate(contentTouchTimer_);
    touch_.reset();
    contentTarget_.reset();
    contentBegan_ = false;
    handedOffTo_ = nullptr;
    handedOffToView_.reset();
    samples_.clear();
    if (phase_ == Phase::tracking || phase_ == Phase::dragging) {
        phase_ = Phase::idle;
    }
}

// MARK: Dragging

void UIScrollView::beginDrag() {
    cancelContentTouch();
    phase_ = Phase::dragging;
    if (auto delegate = delegate_.lock()) {
        delegate->scrollViewWillBeginDragging(*this);
    }
    indicators_.show();
}

void UIScrollView::dragTo(CGPoint location) {
    CGPoint raw{dragStartOffset_.x - (location.x - touchStart_.x),
                dragStartOffset_.y - (location.y - touchStart_.y)};
    CGPoint min = minimumContentOffset();
    CGPoint max = maximumContentOffset();
    CGSize size = bounds().size;
    CGPoint offset = contentOffset();
    auto follow = [&](CGFloat value, CGFloat lo, CGFloat hi, CGFloat dimension) {
        return bounces_ ? ScrollPhysics::rubberBand(value, lo, hi, dimension)
                        : std::clamp(value, lo, hi);
    };
    if (canScrollHorizontally()) {
        offset.x = follow(raw.x, min.x, max.x, size.width);
    }
    if (canScrollVertically()) {
        offset.y = follow(raw.y, min.y, max.y, size.height);
    }
    applyContentOffset(offset);
}

// Release velocity in offset space, over the last moments of the finger.
CGPoint UIScrollView::releaseVelocity(double time) const {
    if (samples_.size() < 2) {
        return {};
    }
    const Sample& last = samples_.back();
    const Sample* first = &samples_.front();
    for (const Sample& sample : samples_) {
        if (sample.time >= time - velocityWindow) {
            first = &sample;
            break;
        }
    }
    double dt = last.time - first->time;
    if (dt <= 0) {
        return {};
    }
    return {-(last.location.x - first->location.x) / dt,
            -(last.location.y - first->location.y) / dt};
}

void UIScrollView::endDrag(double time) {
    CGPoint velocity = releaseVelocity(time);
    bool axes[2] = {canScrollHorizontally(), canScrollVertically()};
    CGPoint offset = contentOffset();
    CGPoint min = minimumContentOffset();
    CGPoint max = maximumContentOffset();
    CGSize size = bounds().size;
    double v[2] = {axes[0] ? velocity.x : 0, axes[1] ? velocity.y : 0};
    double o[2] = {offset.x, offset.y};
    double lo[2] = {min.x, min.y};
    double hi[2] = {max.x, max.y};
    double page[2] = {size.width, size.height};
    double start[2] = {pageStart_.x, pageStart_.y};
    double target[2];
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) {
            target[i] = o[i];
        } else if (pagingEnabled_) {
            target[i] = ScrollPhysics::pageTarget(start[i], o[i], v[i], page[i], lo[i], hi[i]);
        } else {
            target[i] = std::clamp(ScrollPhysics::projectedOffset(o[i], v[i]), lo[i], hi[i]);
        }
    }
    CGPoint proposed{target[0], target[1]};
    CGPoint chosen = proposed;
    if (auto delegate = delegate_.lock()) {
        delegate->scrollViewWillEndDragging(*this, {v[0] / 1000, v[1] / 1000}, &chosen);
    }
    target[0] = chosen.x;
    target[1] = chosen.y;

    phase_ = Phase::idle;
    bool moves = false;
    double scale = traitCollection().displayScale;
    for (int i = 0; i < 2; ++i) {
        bool outside = o[i] < lo[i] || o[i] > hi[i];
        if (!axes[i] && !outside) {
            motion_[i].startCurve(o[i], o[i], 0);
            continue;
        }
        if (pagingEnabled_ || target[i] != (i ? proposed.y : proposed.x) || !axes[i]) {
            // Straight to the chosen place; no faster than lands there without overshooting.
            double a = o[i] - target[i];
            double speed = v[i];
            if (speed * a < 0 && std::abs(speed) > ScrollPhysics::springStiffness * std::abs(a)) {
                speed = -ScrollPhysics::springStiffness * a;
            }
            motion_[i].startSpring(o[i], speed, target[i]);
            moves |= o[i] != target[i];
        } else {
            motion_[i].startDeceleration(o[i], v[i], lo[i], hi[i], scale);
            moves |= outside || std::abs(v[i]) >= 5;
        }
    }
    if (auto delegate = delegate_.lock()) {
        delegate->scrollViewDidEndDragging(*this, moves);
    }
    if (!moves) {
        motion_[0].stop();
        motion_[1].stop();
        indicators_.scheduleFade(ScrollIndicators::hold);
        return;
    }
    if (auto delegate = delegate_.lock()) {
        delegate->scrollViewWillBeginDecelerating(*this);
    }
    startMotion(Phase::decelerating);
}

// MARK: Motion on the clock

void UIScrollView::startMotion(Phase phase) {
    invalidate(motionTimer_);
    phase_ = phase;
    motionStart_ = now();
    std::uint64_t generation = ++motionGeneration_;
    std::weak_ptr<UIView> weak = sharedFromThis();
    motionTimer_ = NSTimer::scheduledTimerWithTimeInterval(
        frameInterval, true, [weak, generation](NSTimer& timer) {
            auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
            if (!self || self->motionGeneration_ != generation) {
                timer.invalidate();
                return;
            }
            self->stepMotion();
        });
}

void UIScrollView::stepMotion() {
    double elapsed = now() - motionStart_;
    CGPoint offset{motion_[0].step(elapsed), motion_[1].step(elapsed)};
    auto alive = keepAlive(*this);
    bool arrived = !motion_[0].isActive() && !motion_[1].isActive();
    if (!arrived) {
        std::uint64_t generation = motionGeneration_;
        applyContentOffset(offset);
        // The delegate moved the offset itself (a pager resetting after it settles): the
        // motion ends there rather than fight it.
        if (generation != motionGeneration_ || contentOffset() == offset) {
            return;
        }
    }
    Phase finished = phase_;
    phase_ = Phase::idle;
    ++motionGeneration_;
    invalidate(motionTimer_);
    motion_[0].stop();
    motion_[1].stop();
    if (arrived) {
        applyContentOffset(offset);
    }
    if (auto delegate = delegate_.lock()) {
        if (finished == Phase::decelerating) {
            delegate->scrollViewDidEndDecelerating(*this);
        }
        if (finished == Phase::animating) {
            delegate->scrollViewDidEndScrollingAnimation(*this);
        }
    }
    if (phase_ == Phase::idle) {
        indicators_.scheduleFade(ScrollIndicators::hold);
    }
}

void UIScrollView::stopMotion() {
    if (phase_ != Phase::decelerating && phase_ != Phase::animating) {
        return;
    }
    phase_ = Phase::idle;
    ++motionGeneration_;
    invalidate(motionTimer_);
    motion_[0].stop();
    motion_[1].stop();
}

// MARK: Wheel

bool UIScrollView::scrollByWheel(CGPoint delta) {
    if (delta == CGPointZero) {
        return false;
    }
    CGPoint passOn{};
    bool moved = false;
    if (!isTracking()) {
        stopMotion();
        CGPoint offset = contentOffset();
        CGPoint target = offset;
        CGPoint min = minimumContentOffset();
        CGPoint max = maximumContentOffset();
        if (pagingEnabled_) {
            // One swipe of a touchpad is a stream of wheel events: together they move at most
            // one page from where the stream began.
            if (!wheelGesture_) {
                wheelStart_ = offset;
            }
            wheelGesture_ = true;
            CGSize page = bounds().size;
            min = {std::max(min.x, wheelStart_.x - page.width),
                   std::max(min.y, wheelStart_.y - page.height)};
            max = {std::min(max.x, wheelStart_.x + page.width),
                   std::min(max.y, wheelStart_.y + page.height)};
        }
        if (delta.x != 0) {
            if (canScrollHorizontally()) {
                target.x = std::clamp(offset.x + delta.x, std::min(min.x, offset.x),
                                      std::max(max.x, offset.x));
            } else {
                passOn.x = delta.x;
            }
        }
        if (delta.y != 0) {
            if (canScrollVertically()) {
                target.y = std::clamp(offset.y + delta.y, std::min(min.y, offset.y),
                                      std::max(max.y, offset.y));
            } else {
                passOn.y = delta.y;
            }
        }
        bool alongOwnAxis = (delta.x != 0 && passOn.x == 0) || (delta.y != 0 && passOn.y == 0);
        if (pagingEnabled_ && alongOwnAxis) {
            scheduleWheelSettle(); // the stream goes on even where the allowance is used up
        }
        if (target != offset) {
            moved = true;
            indicators_.show();
            applyContentOffset(target);
            indicators_.scheduleFade(ScrollIndicators::hold);
        }
    }
    if (passOn.x != 0) {
        if (UIScrollView* outer = enclosingScrollView(true)) {
            moved |= outer->scrollByWheel({passOn.x, 0});
        }
    }
    if (passOn.y != 0) {
        if (UIScrollView* outer = enclosingScrollView(false)) {
            moved |= outer->scrollByWheel({0, passOn.y});
        }
    }
    return moved;
}

void UIScrollView::scheduleWheelSettle() {
    invalidate(wheelTimer_);
    std::weak_ptr<UIView> weak = sharedFromThis();
    // A paging view never rests between pages: once the wheel stops, go to the nearest one.
    wheelTimer_ =
        NSTimer::scheduledTimerWithTimeInterval(wheelSettleDelay, false, [weak](NSTimer&) {
            auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
            if (!self) {
                return;
            }
            self->wheelGesture_ = false;
            if (self->isTracking() || self->phase_ != Phase::idle) {
                return;
            }
            self->setContentOffset(self->nearestPage(self->contentOffset()), true);
        });
}

CGPoint UIScrollView::nearestPage(CGPoint offset) const {
    CGPoint min = minimumContentOffset();
    CGPoint max = maximumContentOffset();
    CGSize size = bounds().size;
    CGPoint page = offset;
    if (canScrollHorizontally() && size.width > 0) {
        page.x = std::clamp(std::round(offset.x / size.width) * size.width, min.x, max.x);
    }
    if (canScrollVertically() && size.height > 0) {
        page.y = std::clamp(std::round(offset.y / size.height) * size.height, min.y, max.y);
    }
    return page;
}

// MARK: Indicators

void UIScrollView::flashScrollIndicators() {
    indicators_.show();
    indicators_.scheduleFade(1.0);
}

void UIScrollView::keepIndicatorsInFront() {
    indicators_.keepInFront();
}

void UIScrollView::layoutSubviews() {
    UIView::layoutSubviews();
    // Content resting at its top stays at its top when the safe area above it changes (the
    // first layout under a bar, say); a change of the content inset itself moves nothing.
    CGFloat safeTop = adjustedContentInset().top - contentInset_.top;
    if (safeTop != safeAreaTop_) {
        CGFloat restingTop = -(contentInset_.top + safeAreaTop_);
        safeAreaTop_ = safeTop;
        CGPoint offset = contentOffset();
        if (phase_ == Phase::idle && offset.y == restingTop) {
            applyContentOffset({offset.x, -(contentInset_.top + safeTop)});
        }
    }
    indicators_.update();
}
