#pragma once

#include "platform/uikit/CGGeometry.h"

class UIScrollView;

// What a scroll view tells its delegate. Every method does nothing by default. The base is
// virtual so that one object may be the delegate of a table, a collection view and a plain
// scroll view at once.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;

    // After every change of the content offset, and never when a set leaves it where it was.
    virtual void scrollViewDidScroll(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) { (void)scrollView; }
    // `velocity` in points per millisecond, as the platform gives it; the delegate may move the
    // offset where the scroll view comes to rest.
    virtual void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                           CGPoint* targetContentOffset) {
        (void)scrollView, (void)velocity, (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) {
        (void)scrollView, (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) { (void)scrollView; }
    // After an animated setContentOffset (or scroll to a row or item) arrives.
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) { (void)scrollView; }
};
