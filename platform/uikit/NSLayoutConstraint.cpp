#include "platform/uikit/NSLayoutConstraint.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/LayoutItem.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::uint64_t nextActivationOrder = 1;

const char* attributeName(NSLayoutAttribute attribute) {
    switch (attribute) {
    case NSLayoutAttribute::notAnAttribute:
        return "notAnAttribute";
    case NSLayoutAttribute::left:
        return "left";
    case NSLayoutAttribute::right:
        return "right";
    case NSLayoutAttribute::top:
        return "top";
    case NSLayoutAttribute::bottom:
        return "bottom";
    case NSLayoutAttribute::leading:
        return "leading";
    case NSLayoutAttribute::trailing:
        return "trailing";
    case NSLayoutAttribute::width:
        return "width";
    case NSLayoutAttribute::height:
        return "height";
    case NSLayoutAttribute::centerX:
        return "centerX";
    case NSLayoutAttribute::centerY:
        return "centerY";
    }
    return "?";
}

std::string number(CGFloat value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

UIView* nearestCommonAncestor(UIView* a, UIView* b) {
    for (UIView* candidate = a; candidate; candidate = candidate->superviewPointer()) {
        if (b->isDescendantOfView(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

NSLayoutConstraint::NSLayoutConstraint(std::shared_ptr<LayoutItem> firstItem,
                                       NSLayoutAttribute firstAttribute, NSLayoutRelation relation,
                                       std::shared_ptr<LayoutItem> secondItem,
                                       NSLayoutAttribute secondAttribute, CGFloat multiplier,
                                       CGFloat constant)
    : firstItem_(std::move(firstItem))
    , firstAttribute_(firstAttribute)
    , relation_(relation)
    , secondItem_(std::move(secondItem))
    , secondAttribute_(secondAttribute)
    , multiplier_(multiplier)
    , constant_(constant) {
}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    std::shared_ptr<LayoutItem> firstItem, NSLayoutAttribute firstAttribute,
    NSLayoutRelation relation, std::shared_ptr<LayoutItem> secondItem,
    NSLayoutAttribute secondAttribute, CGFloat multiplier, CGFloat constant) {
    if (!firstItem || firstAttribute == NSLayoutAttribute::notAnAttribute) {
        fatalError("A layout constraint needs a first item and attribute");
    }
    if (secondItem && secondAttribute == NSLayoutAttribute::notAnAttribute) {
        fatalError("A layout constraint's second item needs an attribute");
    }
    auto isX = [](NSLayoutAttribute a) {
        return a == NSLayoutAttribute::left || a == NSLayoutAttribute::right ||
               a == NSLayoutAttribute::leading || a == NSLayoutAttribute::trailing ||
               a == NSLayoutAttribute::centerX;
    };
    auto isY = [](NSLayoutAttribute a) {
        return a == NSLayoutAttribute::top || a == NSLayoutAttribute::bottom ||
               a == NSLayoutAttribute::centerY;
    };
    bool firstIsSize =
        firstAttribute == NSLayoutAttribute::width || firstAttribute == NSLayoutAttribute::height;
    if (!secondItem && !firstIsSize) {
        fatalError("A position can only be constrained to another item: " + firstItem->debugName() +
                   "." + attributeName(firstAttribute));
    }
    if (secondItem && ((isX(firstAttribute) && !isX(secondAttribute)) ||
                       (isY(firstAttribute) && !isY(secondAttribute)) ||
                       (firstIsSize && (isX(secondAttribute) || isY(secondAttribute))))) {
        fatalError(std::string("A layout constraint cannot relate ") +
                   attributeName(firstAttribute) + " to " + attributeName(secondAttribute));
    }
    if (!secondItem) {
        multiplier = 0;
    }
    return std::make_shared<NSLayoutConstraint>(std::move(firstItem), firstAttribute, relation,
                                                std::move(secondItem), secondAttribute, multiplier,
                                                constant);
}

void NSLayoutConstraint::activateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& constraint : list) {
        constraint->setActive(true);
    }
}

void NSLayoutConstraint::deactivateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& constraint : list) {
        constraint->setActive(false);
    }
}

void NSLayoutConstraint::changed() const {
    if (owner_) {
        owner_->constraintsChanged();
    }
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
    if (constant == constant_) {
        return;
    }
    constant_ = constant;
    changed();
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
    priority = std::clamp<UILayoutPriority>(priority, 1, UILayoutPriorityRequired);
    if (priority == priority_) {
        return;
    }
    priority_ = priority;
    unsatisfiableLogged = false;
    changed();
}

void NSLayoutConstraint::setActive(bool active) {
    if (active == isActive()) {
        return;
    }
    auto self = shared_from_this(); // the owner's list may hold the last reference
    if (!active) {
        UIView* owner = owner_;
        auto& list = owner->constraints_;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
        owner_ = nullptr;
        owner->constraintsChanged();
        return;
    }
    UIView* first = firstItem_->anchorView();
    UIView* second = secondItem_ ? secondItem_->anchorView() : first;
    UIView* owner = first && second ? nearestCommonAncestor(first, second) : nullptr;
    if (!owner) {
        fatalError("Cannot activate a constraint whose items have no common ancestor: " +
                   description());
    }
    owner_ = owner;
    activationOrder_ = nextActivationOrder++;
    unsatisfiableLogged = false;
    owner->constraints_.push_back(self);
    owner->constraintsChanged();
}

std::string NSLayoutConstraint::description() const {
    std::string text = firstItem_->debugName() + "." + attributeName(firstAttribute_);
    text += relation_ == NSLayoutRelation::equal             ? " == "
            : relation_ == NSLayoutRelation::lessThanOrEqual ? " <= "
                                                             : " >= ";
    bool hasSecond = secondItem_ != nullptr;
    if (hasSecond) {
        text += secondItem_->debugName() + "." + attributeName(secondAttribute_);
        if (multiplier_ != 1) {
            text += " * " + number(multiplier_);
        }
        if (constant_ > 0) {
            text += " + " + number(constant_);
        }
        if (constant_ < 0) {
            text += " - " + number(-constant_);
        }
    } else {
        text += number(constant_);
    }
    if (priority_ < UILayoutPriorityRequired) {
        text += " @" + number(priority_);
    }
    if (!identifier_.empty()) {
        text += " [" + identifier_ + "]";
    }
    return text;
}
