#include "ui/HighlightAnimations.h"

void animateHighlightAlpha(const std::shared_ptr<UIView>& view, bool highlighted, CGFloat alpha) {
    std::weak_ptr<UIView> weak = view;
    UIView::animateWithDuration(highlighted ? 0.1 : 0.3, 0,
                                UIViewAnimationOptionBeginFromCurrentState,
                                [weak, highlighted, alpha] {
                                    if (auto target = weak.lock()) {
                                        target->setAlpha(highlighted ? alpha : 1);
                                    }
                                });
}

void animateHighlightScale(const std::shared_ptr<UIView>& view, bool highlighted, CGFloat scale) {
    std::weak_ptr<UIView> weak = view;
    UIView::animateWithDuration(
        highlighted ? 0.2 : 0.3, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak, highlighted, scale] {
            if (auto target = weak.lock()) {
                target->setTransform(highlighted ? CGAffineTransformMakeScale(scale, scale)
                                                 : CGAffineTransformIdentity);
            }
        });
}
