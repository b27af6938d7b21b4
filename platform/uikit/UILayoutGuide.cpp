#include "platform/uikit/UILayoutGuide.h"

#include "platform/uikit/LayoutItem.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

UILayoutGuide::UILayoutGuide()
    : UILayoutGuide(Kind::custom) {
}

UILayoutGuide::UILayoutGuide(Kind kind)
    : kind_(kind)
    , item_(std::make_shared<LayoutItem>(this)) {
}

UILayoutGuide::~UILayoutGuide() {
    item_->detach();
}

std::shared_ptr<UIView> UILayoutGuide::owningView() const {
    return owningView_ ? owningView_->sharedFromThis() : nullptr;
}

CGRect UILayoutGuide::layoutFrame() const {
    if (!owningView_) {
        return CGRectZero;
    }
    CGRect bounds = owningView_->bounds();
    bounds.origin = CGPointZero;
    switch (kind_) {
    case Kind::custom:
    case Kind::scrollContent:
        return solvedFrame_;
    case Kind::scrollFrame:
        return owningView_->bounds();
    case Kind::safeArea:
        return UIEdgeInsetsInsetRect(bounds, owningView_->safeAreaInsets());
    case Kind::layoutMargins:
        return UIEdgeInsetsInsetRect(bounds, owningView_->effectiveLayoutMargins());
    case Kind::readableContent: {
        CGRect margins = UIEdgeInsetsInsetRect(bounds, owningView_->effectiveLayoutMargins());
        CGFloat width = std::clamp<CGFloat>(margins.size.width, 0, readableWidth);
        margins.origin.x += (margins.size.width - width) / 2;
        margins.size.width = width;
        return margins;
    }
    }
    return CGRectZero;
}
