#include "platform/uikit/CellContent.h"

#include "platform/uikit/NSLayoutConstraint.h"

std::shared_ptr<UIView> makeCellContentView(UIView& owner) {
    auto content = std::make_shared<UIView>(owner.bounds());
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The table sets the margins itself; the window's safe area is not the row's business.
    content->setInsetsLayoutMarginsFromSafeArea(false);
    owner.addSubview(content);
    NSLayoutConstraint::activateConstraints({
        content->leadingAnchor().constraintEqualToAnchor(owner.leadingAnchor()),
        content->trailingAnchor().constraintEqualToAnchor(owner.trailingAnchor()),
        content->topAnchor().constraintEqualToAnchor(owner.topAnchor()),
        content->bottomAnchor().constraintEqualToAnchor(owner.bottomAnchor()),
    });
    return content;
}
