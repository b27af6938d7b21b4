#include "platform/uikit/ViewLayoutEngine.h"

#include "platform/uikit/LayoutItem.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/layout/Strength.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool applying = false;

// The kinds of the engine's own constraints, per item.
enum Kind {
    user = 0,
    pinX,
    pinY,
    pinWidth,
    pinHeight,
    fitWidth,
    fitHeight,
    compressWidth,
    hugWidth,
    compressHeight,
    hugHeight,
    guideX,
    guideY,
    guideWidth,
    guideHeight,
    readableMaxWidth,
    readableFitsMargins,
};

double strengthOf(double priority) {
    // Priorities are nearly always whole numbers: keep their strengths at hand.
    static const std::vector<double> table = [] {
        std::vector<double> values(1001);
        for (int p = 0; p <= 1000; ++p) {
            values[std::size_t(p)] = layout::strength::fromPriority(p);
        }
        return values;
    }();
    if (priority >= 0 && priority <= 1000 && priority == std::floor(priority)) {
        return table[std::size_t(priority)];
    }
    return layout::strength::fromPriority(priority);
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

ViewLayoutEngine::ViewLayoutEngine(UIView& root, Mode mode)
    : root_(root)
    , mode_(mode) {
}

ViewLayoutEngine::~ViewLayoutEngine() = default;

bool ViewLayoutEngine::isApplying() {
    return applying;
}

void ViewLayoutEngine::update() {
    solve();
}

CGSize ViewLayoutEngine::fittingSize(CGSize target, UILayoutPriority horizontal,
                                     UILayoutPriority vertical) {
    fittingTarget_ = target;
    fittingPriority_[0] = horizontal;
    fittingPriority_[1] = vertical;
    solve();
    const auto& item = *root_.layoutItem();
    return {item.width.value(), item.height.value()};
}

bool ViewLayoutEngine::solve() {
    bool changedAny = false;
    // Each round measures content at the widths of the last solution; wrapped text settles in
    // two or three rounds.
    for (int round = 0; round < 8; ++round) {
        gather();
        bool changed = sync();
        if (changed) {
            solver_.updateVariables();
            for (UIView* view : participating_) {
                view->layoutItem()->solved = true;
            }
            changedAny = true;
        }
        if (mode_ == Mode::layout) {
            apply();
        }
        if (!changed) {
            break;
        }
        // Sizing touches no frame, so only new widths for measured content can change the
        // next round; skip gathering it when there are none.
        if (mode_ == Mode::fitting && !measurementsStale()) {
            break;
        }
    }
    return changedAny;
}

bool ViewLayoutEngine::measurementsStale() const {
    for (UIView* view : measured_) {
        const LayoutItem& item = *view->layoutItem();
        if (item.width.value() != item.measuredWidth) {
            return true;
        }
    }
    return false;
}

void ViewLayoutEngine::include(LayoutItem* item) {
    if (item->gatherStamp == stamp_) {
        return;
    }
    item->gatherStamp = stamp_;
    included_.push_back(item);
}

void ViewLayoutEngine::beginSpec() {
    specBegin_ = std::uint32_t(pool_.size());
}

void ViewLayoutEngine::term(const layout::Variable& variable, double coefficient) {
    pool_.push_back({&variable, coefficient});
}

// The item's origin along one axis in the coordinates of `space`, an ancestor of (or) the
// item's view. Views on the way take part, since their own origins add up.
void ViewLayoutEngine::origin(LayoutItem* item, bool horizontal, UIView* space, double scale) {
    include(item);
    if (item->view() == space) {
        return;
    }
    term(horizontal ? item->x : item->y, scale);
    for (UIView* view = item->container(); view && view != space; view = view->superviewPointer()) {
        LayoutItem* step = view->layoutItem().get();
        include(step);
        term(horizontal ? step->x : step->y, scale);
    }
}

void ViewLayoutEngine::attribute(LayoutItem* item, NSLayoutAttribute attribute, UIView* space,
                                 double scale) {
    include(item);
    // A scroll view lays out again as it scrolls only when something sits on its frame guide.
    if (UILayoutGuide* guide = item->guide();
        guide && guide->kind() == UILayoutGuide::Kind::scrollFrame &&
        attribute != NSLayoutAttribute::width && attribute != NSLayoutAttribute::height) {
        guide->positionConstrained_ = true;
    }
    switch (attribute) {
    case NSLayoutAttribute::left:
    case NSLayoutAttribute::leading:
        origin(item, true, space, scale);
        break;
    case NSLayoutAttribute::right:
    case NSLayoutAttribute::trailing:
        origin(item, true, space, scale);
        term(item->width, scale);
        break;
    case NSLayoutAttribute::centerX:
        origin(item, true, space, scale);
        term(item->width, scale / 2);
        break;
    case NSLayoutAttribute::top:
        origin(item, false, space, scale);
        break;
    case NSLayoutAttribute::bottom:
        origin(item, false, space, scale);
        term(item->height, scale);
        break;
    case NSLayoutAttribute::centerY:
        origin(item, false, space, scale);
        term(item->height, scale / 2);
        break;
    case NSLayoutAttribute::width:
        term(item->width, scale);
        break;
    case NSLayoutAttribute::height:
        term(item->height, scale);
        break;
    case NSLayoutAttribute::notAnAttribute:
        break;
    }
}

void ViewLayoutEngine::finish(Key key, double constant, layout::RelationalOperator op,
                              double strength, NSLayoutConstraint* source, LayoutItem* item,
                              const char* what, double value) {
    // One term per variable, in a stable order, so that equal recipes compare equal.
    auto begin = pool_.begin() + specBegin_;
    std::sort(begin, pool_.end(), [](const TermRef& a, const TermRef& b) {
        return a.variable->id() < b.variable->id();
    });
    auto out = begin;
    for (auto it = begin; it != pool_.end();) {
        TermRef merged = *it;
        for (++it; it != pool_.end() && it->variable->id() == merged.variable->id(); ++it) {
            merged.coefficient += it->coefficient;
        }
        if (merged.coefficient != 0) {
            *out++ = merged;
        }
    }
    pool_.erase(out, pool_.end());
    recipes_.push_back({key, specBegin_, std::uint32_t(pool_.size()) - specBegin_, constant, op,
                        strength, source, item, what, value});
}

void ViewLayoutEngine::gather() {
    ++stamp_;
    recipes_.clear();
    pool_.clear();
    included_.clear();
    views_.clear();
    constraints_.clear();
    measured_.clear();
    root_.forEachInTree([&](UIView& view) {
        views_.push_back(&view);
        for (auto& constraint : view.constraints_) {
            constraints_.push_back(constraint.get());
        }
    });
    std::sort(constraints_.begin(), constraints_.end(),
              [](auto* a, auto* b) { return a->activationOrder() < b->activationOrder(); });

    std::vector<Recipe> userRecipes = gatherUserConstraints();
    includeGuideOwners();

    participating_.clear();
    for (UIView* view : views_) {
        bool isRoot = view == &root_;
        if (!isRoot && view->layoutItem()->gatherStamp != stamp_) {
            continue;
        }
        participating_.push_back(view);
        addViewConstraints(view, isRoot);
    }
    for (LayoutItem* item : included_) {
        addGuideConstraints(item);
    }

    // Required ones first, so that a conflict drops the later user constraint and never a
    // frame or a guide; then the user constraints in the order they were activated; the weak
    // ones last, which also spares the solver work. The terms stay in the pool.
    const double required = layout::strength::required;
    auto weak = std::stable_partition(recipes_.begin(), recipes_.end(), [&](const Recipe& recipe) {
        return recipe.strength >= required;
    });
    recipes_.insert(weak, userRecipes.begin(), userRecipes.end());
}

// User constraints go in last, in the order they were activated (when two required ones
// conflict, the later one is skipped), but gathering them first finds the items in play.
std::vector<ViewLayoutEngine::Recipe> ViewLayoutEngine::gatherUserConstraints() {
    using layout::OP_EQ;
    using layout::OP_GE;
    using layout::OP_LE;
    std::vector<Recipe> userRecipes;
    for (NSLayoutConstraint* c : constraints_) {
        LayoutItem* first = c->firstItem().get();
        LayoutItem* second = c->secondItem().get();
        UIView* a = first->anchorView();
        UIView* b = second ? second->anchorView() : a;
        if (!a || !b) {
            continue;
        }
        UIView* space = nearestCommonAncestor(a, b);
        if (!space || !space->isDescendantOfView(&root_)) {
            continue;
        }
        beginSpec();
        attribute(first, c->firstAttribute(), space, 1);
        if (second) {
            attribute(second, c->secondAttribute(), space, -c->multiplier());
        }
        layout::RelationalOperator op = c->relation() == NSLayoutRelation::equal ? OP_EQ
                                        : c->relation() == NSLayoutRelation::lessThanOrEqual
                                            ? OP_LE
                                            : OP_GE;
        finish({c, user}, -c->constant(), op, strengthOf(c->priority()), c, nullptr, "", 0);
    }
    userRecipes.swap(recipes_);
    return userRecipes;
}

// A guide's frame is tied to its owning view's size.
void ViewLayoutEngine::includeGuideOwners() {
    for (std::size_t i = 0; i < included_.size(); ++i) {
        if (UILayoutGuide* guide = included_[i]->guide()) {
            if (UIView* owner = guide->owningViewPointer()) {
                include(owner->layoutItem().get());
            }
        }
    }
}

// `sum of terms + constant (op) 0` for the engine's own constraints on one item.
void ViewLayoutEngine::add(LayoutItem* item, int kind, std::initializer_list<TermRef> terms,
                           double constant, layout::RelationalOperator op, double strength,
                           const char* what, double value) {
    beginSpec();
    for (const auto& t : terms) {
        term(*t.variable, t.coefficient);
    }
    finish({item, kind}, constant, op, strength, nullptr, item, what, value);
}

void ViewLayoutEngine::addViewConstraints(UIView* view, bool isRoot) {
    using layout::OP_EQ;
    LayoutItem* item = view->layoutItem().get();
    const double required = layout::strength::required;
    if (isRoot && mode_ == Mode::fitting) {
        add(item, fitWidth, {{&item->width, 1}}, -fittingTarget_.width, OP_EQ,
            strengthOf(fittingPriority_[0]), "width == %g (fitting)", fittingTarget_.width);
        add(item, fitHeight, {{&item->height, 1}}, -fittingTarget_.height, OP_EQ,
            strengthOf(fittingPriority_[1]), "height == %g (fitting)", fittingTarget_.height);
    } else if (isRoot || view->translatesAutoresizingMaskIntoConstraints()) {
        // Frames set by code are fixed. The root is always: nothing above it can size it.
        CGSize size = view->bounds().size;
        CGPoint center = view->center();
        CGPoint o{center.x - size.width / 2, center.y - size.height / 2};
        add(item, pinX, {{&item->x, 1}}, -o.x, OP_EQ, required, "minX == %g (frame)", o.x);
        add(item, pinY, {{&item->y, 1}}, -o.y, OP_EQ, required, "minY == %g (frame)", o.y);
        add(item, pinWidth, {{&item->width, 1}}, -size.width, OP_EQ, required,
            "width == %g (frame)", size.width);
        add(item, pinHeight, {{&item->height, 1}}, -size.height, OP_EQ, required,
            "height == %g (frame)", size.height);
        return;
    }
    addContentSize(view, item);
}

// Intrinsic sizes with their hugging and compression resistance; a height that depends on
// the width is measured at the width of the last solution.
void ViewLayoutEngine::addContentSize(UIView* view, LayoutItem* item) {
    using layout::OP_GE;
    using layout::OP_LE;
    if (!item->naturalSize) {
        item->naturalSize = view->intrinsicContentSize();
    }
    CGSize natural = *item->naturalSize;
    auto h = UILayoutConstraintAxis::horizontal;
    auto v = UILayoutConstraintAxis::vertical;
    if (natural.width != UIViewNoIntrinsicMetric) {
        add(item, compressWidth, {{&item->width, 1}}, -natural.width, OP_GE,
            strengthOf(view->contentCompressionResistancePriorityForAxis(h)),
            "width >= %g (content)", natural.width);
        add(item, hugWidth, {{&item->width, 1}}, -natural.width, OP_LE,
            strengthOf(view->contentHuggingPriorityForAxis(h)), "width <= %g (content)",
            natural.width);
    }
    if (natural.height != UIViewNoIntrinsicMetric) {
        CGFloat width = item->solved                               ? item->width.value()
                        : natural.width != UIViewNoIntrinsicMetric ? natural.width
                                                                   : view->bounds().size.width;
        if (width != item->measuredWidth) {
            // At its natural width the content needs its natural size: no need to ask.
            item->measuredSize =
                width == natural.width ? natural : view->intrinsicContentSizeForWidth(width);
            item->measuredWidth = width;
        }
        measured_.push_back(view);
        CGFloat height = item->measuredSize.height != UIViewNoIntrinsicMetric
                             ? item->measuredSize.height
                             : natural.height;
        add(item, compressHeight, {{&item->height, 1}}, -height, OP_GE,
            strengthOf(view->contentCompressionResistancePriorityForAxis(v)),
            "height >= %g (content)", height);
        add(item, hugHeight, {{&item->height, 1}}, -height, OP_LE,
            strengthOf(view->contentHuggingPriorityForAxis(v)), "height <= %g (content)", height);
    }
}

// The system guides: content and frame of a scroll view, the safe area, the margins and the
// readable width.
void ViewLayoutEngine::addGuideConstraints(LayoutItem* item) {
    using layout::OP_EQ;
    using layout::OP_LE;
    const double required = layout::strength::required;
    UILayoutGuide* guide = item->guide();
    if (!guide || guide->kind() == UILayoutGuide::Kind::custom) {
        return;
    }
    UIView* owner = guide->owningViewPointer();
    if (!owner) {
        return;
    }
    LayoutItem* o = owner->layoutItem().get();
    if (guide->kind() == UILayoutGuide::Kind::scrollContent) {
        // The content starts at the origin of the scroll view's coordinates; its size is
        // what the constraints make it.
        add(item, guideX, {{&item->x, 1}}, 0, OP_EQ, required, "left (content)");
        add(item, guideY, {{&item->y, 1}}, 0, OP_EQ, required, "top (content)");
        return;
    }
    if (guide->kind() == UILayoutGuide::Kind::scrollFrame) {
        // The visible frame, over the content wherever it has scrolled.
        CGPoint offset = owner->bounds().origin;
        add(item, guideX, {{&item->x, 1}}, -offset.x, OP_EQ, required, "left (offset)", offset.x);
        add(item, guideY, {{&item->y, 1}}, -offset.y, OP_EQ, required, "top (offset)", offset.y);
        add(item, guideWidth, {{&item->width, 1}, {&o->width, -1}}, 0, OP_EQ, required,
            "width (frame)");
        add(item, guideHeight, {{&item->height, 1}, {&o->height, -1}}, 0, OP_EQ, required,
            "height (frame)");
        return;
    }
    UIEdgeInsets m = guide->kind() == UILayoutGuide::Kind::safeArea
                         ? owner->safeAreaInsets()
                         : owner->effectiveLayoutMargins();
    CGFloat sideInsets = m.left + m.right;
    add(item, guideY, {{&item->y, 1}}, -m.top, OP_EQ, required, "top (insets)");
    add(item, guideHeight, {{&item->height, 1}, {&o->height, -1}}, m.top + m.bottom, OP_EQ,
        required, "height (insets)");
    if (guide->kind() != UILayoutGuide::Kind::readableContent) {
        add(item, guideX, {{&item->x, 1}}, -m.left, OP_EQ, required, "left (insets)");
        add(item, guideWidth, {{&item->width, 1}, {&o->width, -1}}, sideInsets, OP_EQ, required,
            "width (insets)");
        return;
    }
    // Centred in the margins, as wide as they are up to the readable width.
    add(item, guideX, {{&item->x, 1}, {&item->width, 0.5}, {&o->width, -0.5}},
        -(m.left - 0.5 * sideInsets), OP_EQ, required, "centerX (readable)");
    add(item, readableMaxWidth, {{&item->width, 1}}, -UILayoutGuide::readableWidth, OP_LE, required,
        "width <= readable width");
    add(item, readableFitsMargins, {{&item->width, 1}, {&o->width, -1}}, sideInsets, OP_LE,
        required, "width <= margins");
    add(item, guideWidth, {{&item->width, 1}, {&o->width, -1}}, sideInsets, OP_EQ, strengthOf(999),
        "width (readable)");
}

bool ViewLayoutEngine::matches(const layout::Constraint& installed, const Recipe& recipe) const {
    if (installed.op() != recipe.op || installed.strength() != recipe.strength) {
        return false;
    }
    const layout::Expression& e = installed.expression();
    if (e.constant() != recipe.constant || e.terms().size() != recipe.termCount) {
        return false;
    }
    for (std::uint32_t i = 0; i < recipe.termCount; ++i) {
        const TermRef& t = pool_[recipe.termBegin + i];
        const layout::Term& u = e.terms()[i];
        if (!u.variable().equals(*t.variable) || u.coefficient() != t.coefficient) {
            return false;
        }
    }
    return true;
}

layout::Constraint ViewLayoutEngine::build(const Recipe& recipe) const {
    std::vector<layout::Term> terms;
    terms.reserve(recipe.termCount);
    for (std::uint32_t i = 0; i < recipe.termCount; ++i) {
        const TermRef& t = pool_[recipe.termBegin + i];
        terms.emplace_back(*t.variable, t.coefficient);
    }
    return layout::Constraint(layout::Expression(std::move(terms), recipe.constant), recipe.op,
                              recipe.strength);
}

void ViewLayoutEngine::reject(Installed& entry, const Recipe& recipe) {
    if (entry.source) {
        if (entry.source->unsatisfiableLogged) {
            return;
        }
        entry.source->unsatisfiableLogged = true;
    } else {
        if (entry.logged) {
            return;
        }
        entry.logged = true;
    }
    std::string name;
    if (recipe.source) {
        name = recipe.source->description();
    } else {
        char text[128];
        std::snprintf(text, sizeof text, recipe.what, recipe.value);
        name = recipe.item->debugName() + "." + text;
    }
    std::fprintf(stderr,
                 "Unable to satisfy the layout constraint %s: it conflicts with the required "
                 "constraints already in place and is skipped.\n",
                 name.c_str());
}

bool ViewLayoutEngine::sync() {
    for (auto& [key, entry] : installed_) {
        entry.seen = false;
    }
    bool removed = false;
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < recipes_.size(); ++i) {
        const Recipe& recipe = recipes_[i];
        auto it = installed_.find(recipe.key);
        if (it != installed_.end()) {
            if (matches(it->second.constraint, recipe)) {
                it->second.seen = true;
                continue;
            }
            if (!it->second.rejected) {
                (void)solver_.removeConstraint(it->second.constraint);
                removed = true;
            }
            installed_.erase(it);
        }
        pending.push_back(i);
    }
    for (auto it = installed_.begin(); it != installed_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (!it->second.rejected) {
            (void)solver_.removeConstraint(it->second.constraint);
            removed = true;
        }
        it = installed_.erase(it);
    }
    // Once something is gone, a constraint skipped earlier may fit. New and skipped ones go in
    // together in their proper order, so a conflict still drops the later one.
    if (removed) {
        bool anyRejected = false;
        for (auto& [key, entry] : installed_) {
            anyRejected |= entry.rejected;
        }
        if (anyRejected) {
            for (std::size_t i = 0; i < recipes_.size(); ++i) {
                auto it = installed_.find(recipes_[i].key);
                if (it != installed_.end() && it->second.rejected) {
                    pending.push_back(i);
                }
            }
            std::sort(pending.begin(), pending.end());
        }
    }
    bool added = false;
    for (std::size_t i : pending) {
        const Recipe& recipe = recipes_[i];
        auto it = installed_.find(recipe.key);
        if (it == installed_.end()) {
            it =
                installed_
                    .emplace(recipe.key, Installed{build(recipe), recipe.source, true, false, true})
                    .first;
        }
        Installed& entry = it->second;
        if (solver_.addConstraint(entry.constraint) == layout::SolverStatus::ok) {
            entry.rejected = false;
            added = true;
        } else {
            entry.rejected = true;
            reject(entry, recipe);
        }
    }
    return removed || added;
}

void ViewLayoutEngine::apply() {
    applying = true;
    for (UIView* view : participating_) {
        for (auto& guide : view->layoutGuides()) {
            LayoutItem& g = *guide->layoutItem();
            guide->solvedFrame_ = {{g.x.value(), g.y.value()}, {g.width.value(), g.height.value()}};
        }
        if (auto* scrollView = dynamic_cast<UIScrollView*>(view)) {
            const auto& content = scrollView->contentGuide_;
            if (content && content->layoutItem()->gatherStamp == stamp_) {
                LayoutItem& g = *content->layoutItem();
                CGSize size{std::max(0.0, g.width.value()), std::max(0.0, g.height.value())};
                content->solvedFrame_ = {CGPointZero, size};
                scrollView->setContentSize(size);
            }
        }
        if (view == &root_ || view->translatesAutoresizingMaskIntoConstraints()) {
            continue;
        }
        LayoutItem& item = *view->layoutItem();
        double x = item.x.value(), y = item.y.value();
        double w = std::max(0.0, item.width.value()), h = std::max(0.0, item.height.value());
        // Centre and size rather than frame, so that a transform stays out of the layout.
        view->setCenter({x + w / 2, y + h / 2});
        view->setBoundsSize({w, h});
    }
    applying = false;
}
