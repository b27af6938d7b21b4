#include "platform/uikit/UIStackView.h"

#include "platform/uikit/LayoutItem.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"

#include <algorithm>

namespace {

using Attribute = NSLayoutAttribute;
using Relation = NSLayoutRelation;

// Lets the stack grow no larger across its axis than its tallest (widest) view needs.
constexpr UILayoutPriority crossFitPriority = 49;
constexpr UILayoutPriority hiddenPriority = 999;

struct AxisAttributes {
    Attribute lead, trail, size, crossLead, crossTrail, crossCenter, crossSize;
};

AxisAttributes attributesFor(UILayoutConstraintAxis axis) {
    if (axis == UILayoutConstraintAxis::horizontal) {
        return {Attribute::leading, Attribute::trailing, Attribute::width, Attribute::top,
                Attribute::bottom,  Attribute::centerY,  Attribute::height};
    }
    return {Attribute::top,      Attribute::bottom,  Attribute::height, Attribute::leading,
            Attribute::trailing, Attribute::centerX, Attribute::width};
}

} // namespace

UIStackView::UIStackView() = default;

UIStackView::~UIStackView() = default;

void UIStackView::addArrangedSubview(const std::shared_ptr<UIView>& view) {
    insertArrangedSubview(view, arranged_.size());
}

void UIStackView::insertArrangedSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
    if (!view) {
        return;
    }
    arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), view), arranged_.end());
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + std::ptrdiff_t(index), view);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (view->superviewPointer() != this) {
        rebuilding_ = true; // the subview joins first; constraints follow in one go
        addSubview(view);
        rebuilding_ = false;
    }
    rebuild();
}

void UIStackView::removeArrangedSubview(const std::shared_ptr<UIView>& view) {
    auto it = std::find(arranged_.begin(), arranged_.end(), view);
    if (it == arranged_.end()) {
        return;
    }
    arranged_.erase(it);
    std::erase_if(customSpacing_, [&](const auto& entry) { return entry.first == view.get(); });
    rebuild();
}

void UIStackView::willRemoveSubview(UIView& subview) {
    UIView::willRemoveSubview(subview);
    auto it = std::find_if(arranged_.begin(), arranged_.end(),
                           [&](const auto& view) { return view.get() == &subview; });
    if (it == arranged_.end()) {
        return;
    }
    arranged_.erase(it);
    std::erase_if(customSpacing_, [&](const auto& entry) { return entry.first == &subview; });
    rebuild();
}

void UIStackView::subviewVisibilityDidChange(UIView& subview) {
    UIView::subviewVisibilityDidChange(subview);
    if (std::any_of(arranged_.begin(), arranged_.end(),
                    [&](const auto& view) { return view.get() == &subview; })) {
        rebuild();
    }
}

void UIStackView::setAxis(UILayoutConstraintAxis axis) {
    if (axis == axis_) {
        return;
    }
    axis_ = axis;
    rebuild();
}

void UIStackView::setSpacing(CGFloat spacing) {
    if (spacing == spacing_) {
        return;
    }
    spacing_ = spacing;
    rebuild();
}

void UIStackView::setAlignment(UIStackViewAlignment alignment) {
    if (alignment == alignment_) {
        return;
    }
    alignment_ = alignment;
    rebuild();
}

void UIStackView::setDistribution(UIStackViewDistribution distribution) {
    if (distribution == distribution_) {
        return;
    }
    distribution_ = distribution;
    rebuild();
}

void UIStackView::setCustomSpacing(CGFloat spacing, const std::shared_ptr<UIView>& afterView) {
    if (!afterView || customSpacingAfterView(afterView) == spacing) {
        return;
    }
    std::erase_if(customSpacing_,
                  [&](const auto& entry) { return entry.first == afterView.get(); });
    if (spacing != UIStackViewSpacingUseDefault) {
        customSpacing_.emplace_back(afterView.get(), spacing);
    }
    rebuild();
}

CGFloat UIStackView::customSpacingAfterView(const std::shared_ptr<UIView>& view) const {
    for (const auto& [after, spacing] : customSpacing_) {
        if (after == view.get()) {
            return spacing;
        }
    }
    return UIStackViewSpacingUseDefault;
}

void UIStackView::setLayoutMarginsRelativeArrangement(bool relative) {
    if (relative == marginsRelative_) {
        return;
    }
    marginsRelative_ = relative;
    rebuild();
}

// The constraints of one rebuild, along the axis and across it, within the canvas.
struct UIStackView::Constraints {
    AxisAttributes a;
    std::shared_ptr<LayoutItem> canvas;
    std::vector<std::shared_ptr<NSLayoutConstraint>> list;

    void make(const std::shared_ptr<LayoutItem>& first, Attribute firstAttribute, Relation relation,
              const std::shared_ptr<LayoutItem>& second, Attribute secondAttribute,
              CGFloat multiplier = 1, CGFloat constant = 0,
              UILayoutPriority priority = UILayoutPriorityRequired) {
        auto c = NSLayoutConstraint::constraintWithItem(first, firstAttribute, relation, second,
                                                        secondAttribute, multiplier, constant);
        c->setPriority(priority);
        c->setIdentifier("stack");
        list.push_back(c);
    }
    void sizeOf(const std::shared_ptr<LayoutItem>& item, Attribute attribute, Relation relation,
                CGFloat constant, UILayoutPriority priority) {
        make(item, attribute, relation, nullptr, Attribute::notAnAttribute, 0, constant, priority);
    }
};

void UIStackView::rebuild() {
    if (rebuilding_) {
        return;
    }
    rebuilding_ = true;
    NSLayoutConstraint::deactivateConstraints(generated_);
    generated_.clear();
    for (auto& spacer : spacers_) {
        removeLayoutGuide(spacer);
    }
    spacers_.clear();

    Constraints c{attributesFor(axis_),
                  marginsRelative_ ? layoutMarginsGuide().layoutItem() : layoutItem(),
                  {}};
    const AxisAttributes& a = c.a;
    std::vector<UIView*> visible;
    for (auto& view : arranged_) {
        if (!view->isHidden()) {
            visible.push_back(view.get());
            continue;
        }
        // Collapsed at the start, out of the way of the visible views.
        const auto& item = view->layoutItem();
        c.make(item, a.lead, Relation::equal, c.canvas, a.lead);
        c.make(item, a.crossLead, Relation::equal, c.canvas, a.crossLead);
        c.sizeOf(item, a.size, Relation::equal, 0, hiddenPriority);
    }
    chain(c, visible);
    distribute(c, visible);
    align(c, visible);

    NSLayoutConstraint::activateConstraints(c.list);
    generated_ = std::move(c.list);
    rebuilding_ = false;
    setNeedsLayout();
}

// The visible views one after the other from end to end, with the gaps between them.
void UIStackView::chain(Constraints& c, const std::vector<UIView*>& visible) {
    const AxisAttributes& a = c.a;
    if (!visible.empty()) {
        c.make(visible.front()->layoutItem(), a.lead, Relation::equal, c.canvas, a.lead);
        c.make(c.canvas, a.trail, Relation::equal, visible.back()->layoutItem(), a.trail);
    }
    bool spaced = distribution_ == UIStackViewDistribution::equalSpacing ||
                  distribution_ == UIStackViewDistribution::equalCentering;
    std::shared_ptr<UILayoutGuide> firstSpacer;
    for (std::size_t i = 1; i < visible.size(); ++i) {
        const auto& previous = visible[i - 1]->layoutItem();
        const auto& current = visible[i]->layoutItem();
        CGFloat gap = spacing_;
        for (const auto& [after, spacing] : customSpacing_) {
            if (after == visible[i - 1]) {
                gap = spacing;
            }
        }
        if (!spaced) {
            c.make(current, a.lead, Relation::equal, previous, a.trail, 1, gap);
            continue;
        }
        // Equal gaps of at least the spacing, each an invisible guide.
        auto spacer = std::make_shared<UILayoutGuide>();
        spacer->setIdentifier("stack spacer");
        addLayoutGuide(spacer);
        spacers_.push_back(spacer);
        const auto& s = spacer->layoutItem();
        c.make(s, a.lead, Relation::equal, previous, a.trail);
        c.make(s, a.trail, Relation::equal, current, a.lead);
        c.sizeOf(s, a.size, Relation::greaterThanOrEqual, gap, UILayoutPriorityRequired);
        if (firstSpacer) {
            c.make(s, a.size, Relation::equal, firstSpacer->layoutItem(), a.size);
        } else {
            firstSpacer = spacer;
        }
    }
}

// Sizes along the axis: equal, or in proportion to what the views need.
void UIStackView::distribute(Constraints& c, const std::vector<UIView*>& visible) const {
    const AxisAttributes& a = c.a;
    if (distribution_ == UIStackViewDistribution::fillEqually) {
        for (std::size_t i = 1; i < visible.size(); ++i) {
            c.make(visible[i]->layoutItem(), a.size, Relation::equal, visible[0]->layoutItem(),
                   a.size);
        }
    } else if (distribution_ == UIStackViewDistribution::fillProportionally && !visible.empty()) {
        auto natural = [&](UIView* view) {
            CGSize size = view->intrinsicContentSize();
            return axis_ == UILayoutConstraintAxis::horizontal ? size.width : size.height;
        };
        CGFloat base = natural(visible[0]);
        for (std::size_t i = 1; i < visible.size() && base > 0; ++i) {
            CGFloat own = natural(visible[i]);
            if (own >= 0) {
                c.make(visible[i]->layoutItem(), a.size, Relation::equal, visible[0]->layoutItem(),
                       a.size, own / base, 0, hiddenPriority);
            }
        }
    }
}

// Placement across the axis.
void UIStackView::align(Constraints& c, const std::vector<UIView*>& visible) {
    const AxisAttributes& a = c.a;
    const auto& canvas = c.canvas;
    for (UIView* view : visible) {
        const auto& item = view->layoutItem();
        switch (alignment_) {
        case UIStackViewAlignment::fill:
            c.make(item, a.crossLead, Relation::equal, canvas, a.crossLead);
            c.make(item, a.crossTrail, Relation::equal, canvas, a.crossTrail);
            break;
        case UIStackViewAlignment::leading:
        case UIStackViewAlignment::firstBaseline:
            c.make(item, a.crossLead, Relation::equal, canvas, a.crossLead);
            c.make(item, a.crossTrail, Relation::lessThanOrEqual, canvas, a.crossTrail);
            break;
        case UIStackViewAlignment::trailing:
        case UIStackViewAlignment::lastBaseline:
            c.make(item, a.crossTrail, Relation::equal, canvas, a.crossTrail);
            c.make(item, a.crossLead, Relation::greaterThanOrEqual, canvas, a.crossLead);
            break;
        case UIStackViewAlignment::center:
            c.make(item, a.crossCenter, Relation::equal, canvas, a.crossCenter);
            c.make(item, a.crossLead, Relation::greaterThanOrEqual, canvas, a.crossLead);
            c.make(item, a.crossTrail, Relation::lessThanOrEqual, canvas, a.crossTrail);
            break;
        }
    }
    if (alignment_ != UIStackViewAlignment::fill && !visible.empty()) {
        c.sizeOf(layoutItem(), a.crossSize, Relation::equal, 0, crossFitPriority);
    }
}
