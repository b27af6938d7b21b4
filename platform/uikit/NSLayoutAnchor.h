#pragma once

#include "platform/uikit/CGGeometry.h"

#include <memory>

class NSLayoutConstraint;
class LayoutItem;

// Layout priorities run from 1 to 1000; 1000 is required and is never broken.
using UILayoutPriority = float;
inline constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
inline constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
inline constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;
inline constexpr UILayoutPriority UILayoutPriorityFittingSizeLevel = 50;

enum class NSLayoutAttribute {
    notAnAttribute,
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
};

enum class NSLayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

// One edge, centre or dimension of a view or layout guide. Anchors are cheap values; the
// constraints made from them are inactive until activated.
class NSLayoutAnchorBase {
public:
    NSLayoutAnchorBase(std::shared_ptr<LayoutItem> item, NSLayoutAttribute attribute)
        : item_(std::move(item))
        , attribute_(attribute) {}

    const std::shared_ptr<LayoutItem>& item() const { return item_; }
    NSLayoutAttribute attribute() const { return attribute_; }

protected:
    std::shared_ptr<NSLayoutConstraint> make(NSLayoutRelation relation,
                                             const NSLayoutAnchorBase* other, CGFloat multiplier,
                                             CGFloat constant) const;

private:
    std::shared_ptr<LayoutItem> item_;
    NSLayoutAttribute attribute_;
};

// Anchors relate only to anchors of the same axis (or to dimensions), as the types enforce.
template <class AnchorType> class NSLayoutAnchor : public NSLayoutAnchorBase {
public:
    using NSLayoutAnchorBase::NSLayoutAnchorBase;

    std::shared_ptr<NSLayoutConstraint> constraintEqualToAnchor(const AnchorType& anchor,
                                                                CGFloat constant = 0) const {
        return make(NSLayoutRelation::equal, &anchor, 1, constant);
    }
    std::shared_ptr<NSLayoutConstraint>
    constraintGreaterThanOrEqualToAnchor(const AnchorType& anchor, CGFloat constant = 0) const {
        return make(NSLayoutRelation::greaterThanOrEqual, &anchor, 1, constant);
    }
    std::shared_ptr<NSLayoutConstraint>
    constraintLessThanOrEqualToAnchor(const AnchorType& anchor, CGFloat constant = 0) const {
        return make(NSLayoutRelation::lessThanOrEqual, &anchor, 1, constant);
    }
};

class NSLayoutXAxisAnchor : public NSLayoutAnchor<NSLayoutXAxisAnchor> {
public:
    using NSLayoutAnchor::NSLayoutAnchor;
};

class NSLayoutYAxisAnchor : public NSLayoutAnchor<NSLayoutYAxisAnchor> {
public:
    using NSLayoutAnchor::NSLayoutAnchor;
};

class NSLayoutDimension : public NSLayoutAnchor<NSLayoutDimension> {
public:
    using NSLayoutAnchor::NSLayoutAnchor;
    using NSLayoutAnchor::constraintEqualToAnchor;
    using NSLayoutAnchor::constraintGreaterThanOrEqualToAnchor;
    using NSLayoutAnchor::constraintLessThanOrEqualToAnchor;

    std::shared_ptr<NSLayoutConstraint> constraintEqualToConstant(CGFloat constant) const {
        return make(NSLayoutRelation::equal, nullptr, 0, constant);
    }
    std::shared_ptr<NSLayoutConstraint>
    constraintGreaterThanOrEqualToConstant(CGFloat constant) const {
        return make(NSLayoutRelation::greaterThanOrEqual, nullptr, 0, constant);
    }
    std::shared_ptr<NSLayoutConstraint>
    constraintLessThanOrEqualToConstant(CGFloat constant) const {
        return make(NSLayoutRelation::lessThanOrEqual, nullptr, 0, constant);
    }
    // A multiplier has its own name: `constraintEqualToAnchor(other, 0.75)` is a constant of
    // 0.75, and a multiplier passed by position would read the same.
    std::shared_ptr<NSLayoutConstraint>
    constraintEqualToAnchorMultiplier(const NSLayoutDimension& anchor, CGFloat multiplier,
                                      CGFloat constant = 0) const {
        return make(NSLayoutRelation::equal, &anchor, multiplier, constant);
    }
    std::shared_ptr<NSLayoutConstraint>
    constraintGreaterThanOrEqualToAnchorMultiplier(const NSLayoutDimension& anchor,
                                                   CGFloat multiplier, CGFloat constant = 0) const {
        return make(NSLayoutRelation::greaterThanOrEqual, &anchor, multiplier, constant);
    }
    std::shared_ptr<NSLayoutConstraint>
    constraintLessThanOrEqualToAnchorMultiplier(const NSLayoutDimension& anchor, CGFloat multiplier,
                                                CGFloat constant = 0) const {
        return make(NSLayoutRelation::lessThanOrEqual, &anchor, multiplier, constant);
    }
};
