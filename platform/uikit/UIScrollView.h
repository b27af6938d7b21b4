#pragma once

#include "platform/uikit/ScrollPhysics.h"
#include "platform/uikit/UIScrollViewDelegate.h"
#include "platform/uikit/UIView.h"

#include <cstdint>
#include <memory>
#include <vector>

class NSTimer;

enum class UIScrollViewContentInsetAdjustmentBehavior { automatic, scrollableAxes, never, always };

// A view whose bounds origin (the content offset) moves over a larger content.
//
// Touches: the scroll view takes every touch that lands on its content (hitTest returns it; an
// inner scroll view takes those on its own content), and delivers it to the view under the
// finger only after a short delay, so that a press that turns into a drag never highlights
// anything. A drag of more than ten points scrolls and cancels what was delivered. A drag
// along an axis this view cannot scroll goes to the nearest enclosing scroll view that can.
// Motion after a release (deceleration, bouncing, paging, animated offsets) runs on the main
// run loop's clock.
class UIScrollView : public UIView {
public:
    static constexpr double contentTouchDelay = 0.15; // seconds
    static constexpr CGFloat dragThreshold = 10;      // points

    UIScrollView();
    explicit UIScrollView(CGRect frame);
    ~UIScrollView() override;

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    // Without animation: stops any motion and moves there at once.
    void setContentOffset(CGPoint offset);
    void setContentOffset(CGPoint offset, bool animated);
    // Moving the bounds' origin is moving the content offset, with the delegate told. A finger
    // on the content keeps its grip: the drag goes on from the new offset.
    void setBounds(CGRect bounds);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets inset);
    UIScrollViewContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const {
        return adjustmentBehavior_;
    }
    void setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior behavior);
    // The content inset plus the safe area on the axes the behaviour adjusts.
    UIEdgeInsets adjustedContentInset() const;
    // The range the content offset rests in.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    // For constraints: the content guide's edges are those of the content, and the size the
    // constraints give it becomes the content size; the frame guide is the visible frame.
    UILayoutGuide& contentLayoutGuide();
    UILayoutGuide& frameLayoutGuide();

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    // Pages by the scroll view's own width and height.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }

    // Scroll indicators.
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    UIEdgeInsets verticalScrollIndicatorInsets() const { return verticalIndicatorInsets_; }
    void setVerticalScrollIndicatorInsets(UIEdgeInsets insets);
    UIEdgeInsets horizontalScrollIndicatorInsets() const { return horizontalIndicatorInsets_; }
    void setHorizontalScrollIndicatorInsets(UIEdgeInsets insets);
    void setScrollIndicatorInsets(UIEdgeInsets insets); // both
    bool automaticallyAdjustsScrollIndicatorInsets() const { return adjustsIndicatorInsets_; }
    void setAutomaticallyAdjustsScrollIndicatorInsets(bool adjusts);
    // Shows the indicators of the scrollable axes for a moment.
    void flashScrollIndicators();
    // The indicator views, for drawing and tests; null until first shown.
    const std::shared_ptr<UIView>& verticalScrollIndicator() const { return indicators_[1]; }
    const std::shared_ptr<UIView>& horizontalScrollIndicator() const { return indicators_[0]; }

    std::weak_ptr<UIScrollViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    bool isTracking() const { return phase_ == Phase::tracking || phase_ == Phase::dragging; }
    bool isDragging() const { return phase_ == Phase::dragging; }
    bool isDecelerating() const { return phase_ == Phase::decelerating; }

    // Scrolls by a wheel or touchpad delta in points (positive: towards the end of the
    // content), within the edges. The parts of the delta along axes this view cannot scroll go
    // to the enclosing scroll view. Returns whether any scroll view moved. On a paging view, a
    // stream of wheel events without a pause (one touchpad swipe) moves at most one page, and
    // the view settles on the nearest page once the stream stops.
    bool scrollByWheel(CGPoint delta);

    std::shared_ptr<UIView> hitTest(CGPoint point) override;
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void touchesCancelled(const UITouchSet& touches) override;
    void layoutSubviews() override;

protected:
    // After every real change of the offset, before the delegate hears of it. Tables lay out
    // their visible rows here.
    virtual void contentOffsetDidChange() {}
    // A touch on the content that no view under the finger took: it began (after the delay),
    // ended without becoming a drag, or was cancelled by one. Tables and collection views
    // highlight and select here.
    virtual void contentTouchBegan(const UITouch& touch) { (void)touch; }
    virtual void contentTouchEnded(const UITouch& touch) { (void)touch; }
    virtual void contentTouchCancelled(const UITouch& touch) { (void)touch; }
    // Moves the offset and any running motion by `delta`, as when content above the visible
    // part changed height.
    void shiftContentOffset(CGPoint delta);
    // Keeps the indicators above content views added later.
    void keepIndicatorsInFront();

private:
    friend class ViewLayoutEngine;
    enum class Phase { idle, tracking, dragging, decelerating, animating };
    struct Sample {
        double time;
        CGPoint location;
    };

    void applyContentOffset(CGPoint offset);
    void moveBounds(CGRect bounds);
    void movedFromOutside(CGPoint offset);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    UIScrollView* enclosingScrollView(bool horizontal) const;
    void takeOverDrag(const std::shared_ptr<UITouch>& touch, CGPoint startLocation,
                      double startTime);
    void beginDrag();
    void dragTo(CGPoint location);
    void endDrag(double time);
    CGPoint releaseVelocity(double time) const;
    void deliverContentBegan();
    void deliverToContent(void (UIResponder::*handler)(const UITouchSet&));
    void cancelContentTouch();
    void finishTouch();
    void startMotion(Phase phase);
    void stepMotion();
    void stopMotion();
    void finishMotion();
    void scheduleWheelSettle();
    CGPoint nearestPage(CGPoint offset) const;
    void showIndicators();
    void scheduleIndicatorFade(double after);
    void updateIndicators();
    UIEdgeInsets effectiveIndicatorInsets(bool vertical) const;
    double now() const;

    CGSize contentSize_{};
    UIEdgeInsets contentInset_{};
    UIScrollViewContentInsetAdjustmentBehavior adjustmentBehavior_ =
        UIScrollViewContentInsetAdjustmentBehavior::automatic;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool delaysContentTouches_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    UIEdgeInsets verticalIndicatorInsets_{};
    UIEdgeInsets horizontalIndicatorInsets_{};
    bool adjustsIndicatorInsets_ = true;
    CGFloat safeAreaTop_ = 0; // the part of the adjusted top inset that the safe area gave
    std::shared_ptr<UIView> indicators_[2]; // horizontal, vertical
    std::shared_ptr<NSTimer> indicatorTimer_;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    std::shared_ptr<UILayoutGuide> contentGuide_;
    std::shared_ptr<UILayoutGuide> frameGuide_;

    // The touch being followed.
    Phase phase_ = Phase::idle;
    std::shared_ptr<UITouch> touch_;
    CGPoint touchStart_{};      // window coordinates
    CGPoint dragStartOffset_{}; // the offset when the touch began (or was last moved for it)
    CGPoint pageStart_{};       // where the drag's one page counts from
    std::vector<Sample> samples_;
    std::weak_ptr<UIView> contentTarget_;
    bool contentBegan_ = false;
    bool touchStoppedMotion_ = false;
    int forwarding_ = 0;
    std::shared_ptr<NSTimer> contentTouchTimer_;
    UIScrollView* handedOffTo_ = nullptr; // an enclosing scroll view that took the drag
    std::weak_ptr<UIView> handedOffToView_;

    // Motion after a release or an animated set.
    ScrollPhysics motion_[2]; // x, y
    double motionStart_ = 0;
    std::uint64_t motionGeneration_ = 0;
    std::shared_ptr<NSTimer> motionTimer_;
    std::shared_ptr<NSTimer> wheelTimer_;
    bool wheelGesture_ = false; // wheel events keep coming on a paging view
    CGPoint wheelStart_{};      // the offset where they began
};
