#pragma once

#include "platform/uikit/CGGeometry.h"

#include <memory>

class NSTimer;
class UIScrollView;
class UIView;

// A scroll view's two indicators: knobs along its right and bottom edges that show where the
// visible part lies in the content. They show while the content moves and fade a moment after
// it stops; past an edge a knob is squashed by the overshoot, as the content is stretched.
// Part of the scroll view, which outlives it; the knob views are made when first shown.
class ScrollIndicators {
public:
    static constexpr double hold = 0.5; // seconds the indicators stay after scrolling stops

    explicit ScrollIndicators(UIScrollView& scrollView)
        : scrollView_(scrollView) {}
    ~ScrollIndicators();
    ScrollIndicators(const ScrollIndicators&) = delete;
    ScrollIndicators& operator=(const ScrollIndicators&) = delete;

    bool showsVertical() const { return showsVertical_; }
    void setShowsVertical(bool shows);
    bool showsHorizontal() const { return showsHorizontal_; }
    void setShowsHorizontal(bool shows);
    UIEdgeInsets verticalInsets() const { return verticalInsets_; }
    void setVerticalInsets(UIEdgeInsets insets);
    UIEdgeInsets horizontalInsets() const { return horizontalInsets_; }
    void setHorizontalInsets(UIEdgeInsets insets);
    void setInsets(UIEdgeInsets insets); // both
    bool adjustsInsets() const { return adjustsInsets_; }
    void setAdjustsInsets(bool adjusts);
    const std::shared_ptr<UIView>& vertical() const { return knobs_[1]; }
    const std::shared_ptr<UIView>& horizontal() const { return knobs_[0]; }

    // Shows the knobs of the axes the scroll view can scroll along, until a fade.
    void show();
    // Fades the knobs after a while, unless the content is moving then.
    void scheduleFade(double after);
    // Keeps the knobs above content views added later.
    void keepInFront();
    // Places the knobs for the scroll view's offset and content.
    void update();

private:
    UIEdgeInsets effectiveInsets(bool vertical) const;
    void fade();

    UIScrollView& scrollView_;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    UIEdgeInsets verticalInsets_{};
    UIEdgeInsets horizontalInsets_{};
    bool adjustsInsets_ = true;
    std::shared_ptr<UIView> knobs_[2]; // horizontal, vertical
    std::shared_ptr<NSTimer> timer_;
};
