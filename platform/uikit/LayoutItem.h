#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/layout/Variable.h"

#include <optional>
#include <string>

class UIView;
class UILayoutGuide;

// A view or a layout guide as the solver sees it: four unknowns for its frame, in the
// coordinates of its container (a view's superview, a guide's owning view). Anchors and
// constraints hold the item, not its owner, so they never keep a view alive.
class LayoutItem {
public:
    explicit LayoutItem(UIView* view);
    explicit LayoutItem(UILayoutGuide* guide);
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    UIView* view() const { return view_; }
    UILayoutGuide* guide() const { return guide_; }
    // The view a guide belongs to, or the view itself.
    UIView* anchorView() const;
    // The view whose coordinates the frame is in.
    UIView* container() const;
    bool isAlive() const { return view_ || guide_; }
    std::string debugName() const;

    // The owner is being destroyed.
    void detach() {
        view_ = nullptr;
        guide_ = nullptr;
    }

    layout::Variable x{"x"};
    layout::Variable y{"y"};
    layout::Variable width{"width"};
    layout::Variable height{"height"};

    // Set by the engine: the width at which the content was last measured and the height it
    // needed there (for content whose height depends on its width).
    // The natural size, kept until the view invalidates it.
    std::optional<CGSize> naturalSize;
    CGFloat measuredWidth = -1;
    CGSize measuredSize{-1, -1};
    bool solved = false; // the variables hold a solution
    // The engine's mark that the item takes part in the pass being gathered.
    unsigned long long gatherStamp = 0;

private:
    UIView* view_ = nullptr;
    UILayoutGuide* guide_ = nullptr;
};
