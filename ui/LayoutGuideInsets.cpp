#include "ui/LayoutGuideInsets.h"

#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIView.h"

std::optional<UIEdgeInsets> insetsInOwningView(const UILayoutGuide& guide) {
    auto owner = guide.owningView();
    if (!owner) {
        return std::nullopt;
    }
    CGRect frame = guide.layoutFrame();
    CGSize size = owner->frame().size;
    return UIEdgeInsets{frame.origin.y, frame.origin.x,
                        size.height - (frame.origin.y + frame.size.height),
                        size.width - (frame.origin.x + frame.size.width)};
}
