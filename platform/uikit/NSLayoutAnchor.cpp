#include "platform/uikit/NSLayoutAnchor.h"

#include "platform/uikit/NSLayoutConstraint.h"

std::shared_ptr<NSLayoutConstraint> NSLayoutAnchorBase::make(NSLayoutRelation relation,
                                                             const NSLayoutAnchorBase* other,
                                                             CGFloat multiplier,
                                                             CGFloat constant) const {
    return NSLayoutConstraint::constraintWithItem(
        item_, attribute_, relation, other ? other->item_ : nullptr,
        other ? other->attribute_ : NSLayoutAttribute::notAnAttribute, other ? multiplier : 0,
        constant);
}
