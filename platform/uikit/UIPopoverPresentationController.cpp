#include "platform/uikit/UIPopoverPresentationController.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>

bool UIPopoverPresentationController::isAnchored() const {
    auto container = containerView();
    auto source = sourceView();
    if (!container || !source || source->window() != container->window()) {
        return false;
    }
    return container->traitCollection().horizontalSizeClass == UIUserInterfaceSizeClass::regular;
}

CGRect UIPopoverPresentationController::anchorRectInContainer() const {
    auto container = containerView();
    auto source = sourceView();
    if (!container || !source) {
        return CGRectZero;
    }
    return source->convertRect(sourceRect_.value_or(source->bounds()), container.get());
}

CGRect UIPopoverPresentationController::cardFrameForSize(CGSize size) const {
    auto container = containerView();
    if (!container) {
        return CGRectZero;
    }
    CGRect bounds = UIEdgeInsetsInsetRect(container->bounds(), container->safeAreaInsets());
    CGRect anchor = anchorRectInContainer();
    CGFloat x =
        std::clamp(CGRectGetMidX(anchor) - size.width / 2, CGRectGetMinX(bounds) + 8,
                   std::max(CGRectGetMinX(bounds) + 8, CGRectGetMaxX(bounds) - 8 - size.width));
    CGFloat below = CGRectGetMaxY(anchor) + anchorGap;
    CGFloat y =
        below + size.height <= CGRectGetMaxY(bounds)
            ? below
            : std::max(CGRectGetMinY(bounds) + 8, CGRectGetMinY(anchor) - anchorGap - size.height);
    return CGRectMake(x, y, size.width, size.height);
}

CGRect UIPopoverPresentationController::frameOfPresentedViewInContainerView() const {
    auto presented = presentedViewController();
    if (presented && !isAnchored()) {
        return UIPresentationController::frameOfPresentedViewInContainerView();
    }
    auto container = containerView();
    if (!container || !presented) {
        return CGRectZero;
    }
    auto view = presented->viewIfLoaded();
    CGSize fitting = view ? view->sizeThatFits({popoverWidth, container->bounds().size.height})
                          : CGSize{popoverWidth, 320};
    return cardFrameForSize({popoverWidth, std::min<CGFloat>(fitting.height, 480)});
}
