#include "platform/uikit/LayoutItem.h"

#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIView.h"

LayoutItem::LayoutItem(UIView* view)
    : view_(view) {
}

LayoutItem::LayoutItem(UILayoutGuide* guide)
    : guide_(guide) {
}

UIView* LayoutItem::anchorView() const {
    if (view_) {
        return view_;
    }
    if (guide_) {
        return guide_->owningViewPointer();
    }
    return nullptr;
}

UIView* LayoutItem::container() const {
    if (view_) {
        return view_->superviewPointer();
    }
    if (guide_) {
        return guide_->owningViewPointer();
    }
    return nullptr;
}

std::string LayoutItem::debugName() const {
    if (view_) {
        return view_->debugName();
    }
    if (!guide_) {
        return "(released item)";
    }
    std::string name;
    switch (guide_->kind()) {
    case UILayoutGuide::Kind::custom:
        name = "UILayoutGuide";
        if (!guide_->identifier().empty()) {
            name += "(" + guide_->identifier() + ")";
        }
        break;
    case UILayoutGuide::Kind::layoutMargins:
        name = "layoutMarginsGuide";
        break;
    case UILayoutGuide::Kind::safeArea:
        name = "safeAreaLayoutGuide";
        break;
    case UILayoutGuide::Kind::readableContent:
        name = "readableContentGuide";
        break;
    case UILayoutGuide::Kind::scrollContent:
        name = "contentLayoutGuide";
        break;
    case UILayoutGuide::Kind::scrollFrame:
        name = "frameLayoutGuide";
        break;
    }
    if (UIView* owner = guide_->owningViewPointer()) {
        return owner->debugName() + "." + name;
    }
    return name;
}
