#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSLayoutAnchor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIView;

// first.attribute (relation) multiplier * second.attribute + constant, at a priority.
// An active constraint is held by the nearest common ancestor of its items' views; an inactive
// one by whoever keeps it.
class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
public:
    static std::shared_ptr<NSLayoutConstraint>
    constraintWithItem(std::shared_ptr<LayoutItem> firstItem, NSLayoutAttribute firstAttribute,
                       NSLayoutRelation relation, std::shared_ptr<LayoutItem> secondItem,
                       NSLayoutAttribute secondAttribute, CGFloat multiplier, CGFloat constant);

    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);

    const std::shared_ptr<LayoutItem>& firstItem() const { return firstItem_; }
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    const std::shared_ptr<LayoutItem>& secondItem() const { return secondItem_; }
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    CGFloat multiplier() const { return multiplier_; }

    CGFloat constant() const { return constant_; }
    void setConstant(CGFloat constant);
    UILayoutPriority priority() const { return priority_; }
    void setPriority(UILayoutPriority priority); // clamped to 1...1000
    bool isActive() const { return owner_ != nullptr; }
    void setActive(bool active);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    // Both sides with their items named, e.g. "UILabel(title).top == UIView.bottom + 8".
    std::string description() const;

    // For the layout engine.
    UIView* owner() const { return owner_; }
    std::uint64_t activationOrder() const { return activationOrder_; }
    bool unsatisfiableLogged = false;

    NSLayoutConstraint(std::shared_ptr<LayoutItem> firstItem, NSLayoutAttribute firstAttribute,
                       NSLayoutRelation relation, std::shared_ptr<LayoutItem> secondItem,
                       NSLayoutAttribute secondAttribute, CGFloat multiplier, CGFloat constant);

private:
    friend class UIView;

    void changed() const;

    std::shared_ptr<LayoutItem> firstItem_;
    NSLayoutAttribute firstAttribute_;
    NSLayoutRelation relation_;
    std::shared_ptr<LayoutItem> secondItem_;
    NSLayoutAttribute secondAttribute_;
    CGFloat multiplier_;
    CGFloat constant_;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    std::string identifier_;
    UIView* owner_ = nullptr;
    std::uint64_t activationOrder_ = 0;
};
