#include "platform/uikit/UIView.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/LayoutItem.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/ViewAnimator.h"
#include "platform/uikit/ViewLayoutEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// A view this transparent is as good as hidden: it takes no touches.
constexpr CGFloat minimumHitTestAlpha = 0.01;
// layoutSubviews may change constraints or frames; a few rounds settle any sane layout, and a
// layout that never settles must not hang the frame.
constexpr int maximumLayoutRounds = 8;

std::function<void()>& displayChangedHandler() {
    static std::function<void()> handler;
    return handler;
}

// Points in a view's bounds to its superview's, through its transform about its centre.
CGPoint toSuperview(const UIView& view, CGPoint p) {
    CGRect b = view.bounds();
    CGPoint local{p.x - b.origin.x - b.size.width / 2, p.y - b.origin.y - b.size.height / 2};
    CGPoint moved = CGPointApplyAffineTransform(local, view.transform());
    return {view.center().x + moved.x, view.center().y + moved.y};
}

CGPoint fromSuperview(const UIView& view, CGPoint p) {
    CGRect b = view.bounds();
    CGPoint local{p.x - view.center().x, p.y - view.center().y};
    CGPoint moved = CGPointApplyAffineTransform(local, CGAffineTransformInvert(view.transform()));
    return {moved.x + b.origin.x + b.size.width / 2, moved.y + b.origin.y + b.size.height / 2};
}

CGPoint toRoot(const UIView* view, CGPoint p) {
    for (; view && view->superviewPointer(); view = view->superviewPointer()) {
        p = toSuperview(*view, p);
    }
    return p;
}

CGPoint fromRoot(const UIView* view, CGPoint p) {
    std::vector<const UIView*> chain;
    for (; view && view->superviewPointer(); view = view->superviewPointer()) {
        chain.push_back(view);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = fromSuperview(**it, p);
    }
    return p;
}

CGRect convertCorners(CGRect rect, const std::function<CGPoint(CGPoint)>& map) {
    rect = CGRectStandardize(rect);
    CGPoint corners[4] = {map(rect.origin), map({CGRectGetMaxX(rect), rect.origin.y}),
                          map({rect.origin.x, CGRectGetMaxY(rect)}),
                          map({CGRectGetMaxX(rect), CGRectGetMaxY(rect)})};
    CGFloat x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// Shares a size change among the flexible parts (margin, size, margin) in proportion to them.
void resizeAxis(CGFloat& origin, CGFloat& size, CGFloat oldTotal, CGFloat delta, bool flexBefore,
                bool flexSize, bool flexAfter) {
    CGFloat parts[3] = {origin, size, oldTotal - origin - size};
    bool flexible[3] = {flexBefore, flexSize, flexAfter};
    CGFloat total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) {
            continue;
        }
        total += std::max<CGFloat>(0, parts[i]);
        ++count;
    }
    if (count == 0) {
        return;
    }
    CGFloat share[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) {
            continue;
        }
        share[i] = total > 0 ? delta * std::max<CGFloat>(0, parts[i]) / total : delta / count;
    }
    origin += share[0];
    size += share[1];
}

} // namespace

UIView::UIView()
    : UIView(CGRectZero) {
}

UIView::UIView(CGRect frame)
    : item_(std::make_shared<LayoutItem>(this)) {
    frame = CGRectStandardize(frame);
    center_ = {CGRectGetMidX(frame), CGRectGetMidY(frame)};
    bounds_ = {CGPointZero, frame.size};
    layer_.setChangeHandler([this] { setNeedsDisplay(); });
}

UIView::~UIView() {
    item_->detach();
    for (auto& subview : subviews_) {
        subview->superviewRaw_ = nullptr;
    }
    for (auto& constraint : constraints_) {
        constraint->owner_ = nullptr;
    }
    for (auto* guide : {marginsGuide_.get(), safeAreaGuide_.get(), readableGuide_.get()}) {
        if (guide) {
            guide->owningView_ = nullptr;
        }
    }
    for (auto& guide : guides_) {
        guide->owningView_ = nullptr;
    }
}

// MARK: Geometry

CGRect UIView::frame() const {
    CGRect local{{-bounds_.size.width / 2, -bounds_.size.height / 2}, bounds_.size};
    if (!CGAffineTransformIsIdentity(transform_)) {
        local = CGRectApplyAffineTransform(local, transform_);
    }
    return CGRectOffset(local, center_.x, center_.y);
}

void UIView::setFrame(CGRect frame) {
    frame = CGRectStandardize(frame);
    // With a transform the frame is only a bounding box; like the platform, take it as the
    // untransformed size.
    setCenter({CGRectGetMidX(frame), CGRectGetMidY(frame)});
    setBoundsSize(frame.size);
}

void UIView::setBounds(CGRect bounds) {
    if (bounds == bounds_) {
        return;
    }
    ViewAnimator::modelWillChange(*this, AnimatedProperty::bounds, bounds_, bounds);
    CGSize oldSize = bounds_.size;
    bounds_ = bounds;
    if (oldSize != bounds.size) {
        boundsSizeDidChange(oldSize);
    }
    geometryChanged(oldSize != bounds.size);
}

void UIView::setBoundsSize(CGSize size) {
    setBounds({bounds_.origin, size});
}

void UIView::setCenter(CGPoint center) {
    if (center == center_) {
        return;
    }
    ViewAnimator::modelWillChange(*this, AnimatedProperty::center, center_, center);
    center_ = center;
    geometryChanged(false);
}

void UIView::setTransform(CGAffineTransform transform) {
    if (transform == transform_) {
        return;
    }
    ViewAnimator::modelWillChange(*this, AnimatedProperty::transform, transform_, transform);
    transform_ = transform;
    geometryChanged(false);
}

void UIView::boundsSizeDidChange(CGSize oldSize) {
    needsLayout_ = true;
    if (autoresizesSubviews_) {
        resizeSubviewsWithOldSize(oldSize);
    }
}

void UIView::resizeSubviewsWithOldSize(CGSize oldSize) {
    CGSize newSize = bounds_.size;
    for (auto& subview : std::vector(subviews_)) {
        unsigned mask = subview->autoresizingMask_;
        if (mask == UIViewAutoresizingNone || !subview->translatesMask_) {
            continue;
        }
        CGRect f = subview->frame();
        resizeAxis(f.origin.x, f.size.width, oldSize.width, newSize.width - oldSize.width,
                   mask & UIViewAutoresizingFlexibleLeftMargin,
                   mask & UIViewAutoresizingFlexibleWidth,
                   mask & UIViewAutoresizingFlexibleRightMargin);
        resizeAxis(f.origin.y, f.size.height, oldSize.height, newSize.height - oldSize.height,
                   mask & UIViewAutoresizingFlexibleTopMargin,
                   mask & UIViewAutoresizingFlexibleHeight,
                   mask & UIViewAutoresizingFlexibleBottomMargin);
        subview->setFrame(f);
    }
}

void UIView::geometryChanged(bool sizeChanged) {
    // Frames the engine sets do not ask for another pass; everything else may move constraints.
    if (!ViewLayoutEngine::isApplying()) {
        rootView().layoutPending_ = true;
        if (sizeChanged) {
            needsLayout_ = true;
        }
    }
    displayChanged();
}

// MARK: Appearance

void UIView::setAlpha(CGFloat alpha) {
    alpha = std::clamp<CGFloat>(alpha, 0, 1);
    if (alpha == alpha_) {
        return;
    }
    ViewAnimator::modelWillChange(*this, AnimatedProperty::alpha, alpha_, alpha);
    alpha_ = alpha;
    displayChanged();
}

void UIView::setHidden(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    if (superviewRaw_) {
        superviewRaw_->subviewVisibilityDidChange(*this);
    }
    displayChanged();
}

void UIView::setBackgroundColor(std::optional<UIColor> color) {
    if (color == backgroundColor_) {
        return;
    }
    ViewAnimator::modelWillChange(*this, AnimatedProperty::backgroundColor, backgroundColor_,
                                  color);
    backgroundColor_ = std::move(color);
    displayChanged();
}

UIColor UIView::tintColor() const {
    for (const UIView* view = this; view; view = view->superviewRaw_) {
        if (view->tintColor_) {
            return *view->tintColor_;
        }
    }
    return UIColor::systemBlueColor();
}

void UIView::setTintColor(std::optional<UIColor> color) {
    if (color == tintColor_) {
        return;
    }
    tintColor_ = std::move(color);
    tintMayHaveChanged();
}

void UIView::tintMayHaveChanged() {
    tintColorDidChange();
    for (auto& subview : std::vector(subviews_)) {
        if (!subview->tintColor_) {
            subview->tintMayHaveChanged();
        }
    }
}

void UIView::tintColorDidChange() {
    setNeedsDisplay();
}

// MARK: The view tree

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    insertSubview(view, subviews_.size());
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
    if (!view) {
        fatalError("addSubview with no view");
    }
    if (isDescendantOfView(view.get())) {
        fatalError("A view cannot be added below itself");
    }
    if (view->superviewRaw_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t current = std::size_t(it - subviews_.begin());
        subviews_.erase(it);
        if (index > current) {
            --index;
        }
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())),
                         view);
        displayChanged();
        return;
    }
    auto alive = keepAlive(*view); // its old superview may hold the last reference
    UIView* oldWindow = view->window().get();
    UIColor oldTint = view->tintColor();
    view->removeFromSuperview();
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
    view->superviewRaw_ = this;
    // A tree laid out on its own joins this one's engine.
    view->engine_.reset();
    view->traitsMayHaveChanged(traits_);
    if (view->tintColor() != oldTint) {
        view->tintMayHaveChanged();
    }
    constraintsChanged();
    setNeedsLayout();
    view->setNeedsLayout();
    didAddSubview(*view);
    view->didMoveToSuperview();
    view->notifyWindowChange(oldWindow);
}

void UIView::removeFromSuperview() {
    UIView* superview = superviewRaw_;
    if (!superview) {
        return;
    }
    auto alive = keepAlive(*this); // the superview may hold the last reference
    UIView* oldWindow = window().get();
    superview->willRemoveSubview(*this);
    removeConstraintsCrossing(*this);
    auto& list = superview->subviews_;
    std::erase_if(list, [this](const auto& view) { return view.get() == this; });
    superviewRaw_ = nullptr;
    superview->constraintsChanged();
    superview->setNeedsLayout();
    layoutPending_ = true;
    didMoveToSuperview();
    notifyWindowChange(oldWindow);
    displayChanged();
}

void UIView::removeConstraintsCrossing(UIView& subtree) {
    // Constraints held above the subtree that name a view inside it cannot hold any more.
    for (UIView* ancestor = subtree.superviewRaw_; ancestor; ancestor = ancestor->superviewRaw_) {
        for (auto& constraint : std::vector(ancestor->constraints_)) {
            auto inside = [&](const std::shared_ptr<LayoutItem>& item) {
                UIView* view = item ? item->anchorView() : nullptr;
                return view && view->isDescendantOfView(&subtree);
            };
            if (inside(constraint->firstItem()) || inside(constraint->secondItem())) {
                constraint->setActive(false);
            }
        }
    }
}

void UIView::notifyWindowChange(UIView* oldWindow) {
    if (window().get() == oldWindow) {
        return;
    }
    forEachInTree([](UIView& view) { view.didMoveToWindow(); });
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    if (view && view->superviewRaw_ == this) {
        insertSubview(view, subviews_.size());
    }
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    if (view && view->superviewRaw_ == this) {
        insertSubview(view, 0);
    }
}

std::shared_ptr<UIView> UIView::superview() const {
    if (!superviewRaw_) {
        return nullptr;
    }
    return std::static_pointer_cast<UIView>(superviewRaw_->weak_from_this().lock());
}

bool UIView::isDescendantOfView(const UIView* view) const {
    for (const UIView* v = this; v; v = v->superviewRaw_) {
        if (v == view) {
            return true;
        }
    }
    return false;
}

UIView& UIView::rootView() {
    UIView* view = this;
    while (view->superviewRaw_) {
        view = view->superviewRaw_;
    }
    return *view;
}

std::shared_ptr<UIView> UIView::window() const {
    const UIView* view = this;
    while (view->superviewRaw_) {
        view = view->superviewRaw_;
    }
    if (!view->isWindow_) {
        return nullptr;
    }
    // Null while the window is being destroyed: its views leave it then.
    return std::const_pointer_cast<UIView>(
        std::static_pointer_cast<const UIView>(view->weak_from_this().lock()));
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
    if (auto controller = nextResponderOverride_.lock()) {
        return controller;
    }
    return superview();
}

void UIView::didAddSubview(UIView&) {
}
void UIView::willRemoveSubview(UIView&) {
}
void UIView::didMoveToSuperview() {
}
void UIView::didMoveToWindow() {
}
void UIView::subviewVisibilityDidChange(UIView&) {
}

void UIView::forEachInTree(const std::function<void(UIView&)>& visit) {
    visit(*this);
    for (auto& subview : std::vector(subviews_)) {
        subview->forEachInTree(visit);
    }
}

// MARK: Coordinates

CGPoint UIView::convertPoint(CGPoint point, const UIView* toView) const {
    CGPoint inRoot = toRoot(this, point);
    return toView ? fromRoot(toView, inRoot) : inRoot;
}

CGPoint UIView::convertPointFrom(CGPoint point, const UIView* fromView) const {
    CGPoint inRoot = fromView ? toRoot(fromView, point) : point;
    return fromRoot(this, inRoot);
}

CGRect UIView::convertRect(CGRect rect, const UIView* toView) const {
    return convertCorners(rect, [&](CGPoint p) { return convertPoint(p, toView); });
}

CGRect UIView::convertRectFrom(CGRect rect, const UIView* fromView) const {
    return convertCorners(rect, [&](CGPoint p) { return convertPointFrom(p, fromView); });
}

// MARK: Hit testing

std::shared_ptr<UIView> UIView::hitTest(CGPoint point) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < minimumHitTestAlpha ||
        !pointInside(point)) {
        return nullptr;
    }
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto subview = *it;
        if (auto hit = subview->hitTest(fromSuperview(*subview, point))) {
            return hit;
        }
    }
    return sharedFromThis();
}

bool UIView::pointInside(CGPoint point) const {
    return CGRectContainsPoint(bounds_, point);
}

// MARK: Margins and guides

UIEdgeInsets UIView::layoutMargins() const {
    const UIEdgeInsets& minimum = minimumLayoutMargins_;
    return {std::max(layoutMargins_.top, minimum.top), std::max(layoutMargins_.left, minimum.left),
            std::max(layoutMargins_.bottom, minimum.bottom),
            std::max(layoutMargins_.right, minimum.right)};
}

void UIView::setLayoutMargins(UIEdgeInsets margins) {
    if (margins == layoutMargins_) {
        return;
    }
    layoutMargins_ = margins;
    marginsChanged();
}

void UIView::setInsetsLayoutMarginsFromSafeArea(bool insets) {
    if (insets == insetsLayoutMarginsFromSafeArea_) {
        return;
    }
    insetsLayoutMarginsFromSafeArea_ = insets;
    marginsChanged();
}

void UIView::setPreservesSuperviewLayoutMargins(bool preserves) {
    if (preserves == preservesSuperviewLayoutMargins_) {
        return;
    }
    preservesSuperviewLayoutMargins_ = preserves;
    marginsChanged();
}

void UIView::setMinimumLayoutMargins(UIEdgeInsets minimum) {
    if (minimum == minimumLayoutMargins_) {
        return;
    }
    UIEdgeInsets before = layoutMargins();
    minimumLayoutMargins_ = minimum;
    if (layoutMargins() != before) {
        marginsChanged();
    }
}

void UIView::marginsChanged() {
    layoutMarginsDidChange();
    if (viewController_) {
        viewController_->viewMarginsMayHaveChanged();
    }
}

void UIView::layoutMarginsDidChange() {
    constraintsChanged();
    setNeedsLayout();
}

UIEdgeInsets UIView::effectiveLayoutMargins() const {
    UIEdgeInsets m = layoutMargins();
    if (insetsLayoutMarginsFromSafeArea_) {
        UIEdgeInsets safe = safeAreaInsets();
        m = {m.top + safe.top, m.left + safe.left, m.bottom + safe.bottom, m.right + safe.right};
    }
    if (preservesSuperviewLayoutMargins_ && superviewRaw_) {
        // Keep the content at least as far in as the superview's margins reach into this view.
        CGRect f = frame();
        CGRect super = superviewRaw_->bounds();
        UIEdgeInsets s = superviewRaw_->effectiveLayoutMargins();
        m.left = std::max(m.left, s.left - (f.origin.x - super.origin.x));
        m.top = std::max(m.top, s.top - (f.origin.y - super.origin.y));
        m.right = std::max(m.right, s.right - (CGRectGetMaxX(super) - CGRectGetMaxX(f)));
        m.bottom = std::max(m.bottom, s.bottom - (CGRectGetMaxY(super) - CGRectGetMaxY(f)));
    }
    return m;
}

UIEdgeInsets UIView::safeAreaInsets() const {
    if (!superviewRaw_) {
        return rootSafeAreaInsets_.value_or(UIEdgeInsetsZero);
    }
    UIEdgeInsets outer = superviewRaw_->safeAreaInsets();
    if (outer == UIEdgeInsetsZero) {
        return UIEdgeInsetsZero;
    }
    CGRect safe = UIEdgeInsetsInsetRect(superviewRaw_->bounds(), outer);
    CGRect f = frame();
    return {std::max<CGFloat>(0, CGRectGetMinY(safe) - CGRectGetMinY(f)),
            std::max<CGFloat>(0, CGRectGetMinX(safe) - CGRectGetMinX(f)),
            std::max<CGFloat>(0, CGRectGetMaxY(f) - CGRectGetMaxY(safe)),
            std::max<CGFloat>(0, CGRectGetMaxX(f) - CGRectGetMaxX(safe))};
}

void UIView::setRootSafeAreaInsets(UIEdgeInsets insets) {
    if (rootSafeAreaInsets_ == insets) {
        return;
    }
    rootSafeAreaInsets_ = insets;
    forEachInTree([](UIView& view) {
        view.safeAreaInsetsDidChange();
        view.constraintsChanged();
    });
}

void UIView::safeAreaInsetsDidChange() {
    setNeedsLayout();
}

UILayoutGuide& UIView::layoutMarginsGuide() {
    if (!marginsGuide_) {
        marginsGuide_ = std::make_shared<UILayoutGuide>(UILayoutGuide::Kind::layoutMargins);
        marginsGuide_->owningView_ = this;
    }
    return *marginsGuide_;
}

UILayoutGuide& UIView::safeAreaLayoutGuide() {
    if (!safeAreaGuide_) {
        safeAreaGuide_ = std::make_shared<UILayoutGuide>(UILayoutGuide::Kind::safeArea);
        safeAreaGuide_->owningView_ = this;
    }
    return *safeAreaGuide_;
}

UILayoutGuide& UIView::readableContentGuide() {
    if (!readableGuide_) {
        readableGuide_ = std::make_shared<UILayoutGuide>(UILayoutGuide::Kind::readableContent);
        readableGuide_->owningView_ = this;
    }
    return *readableGuide_;
}

void UIView::addLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide) {
    if (!guide || guide->owningView_ == this) {
        return;
    }
    if (guide->kind() != UILayoutGuide::Kind::custom) {
        fatalError("A view's own layout guides cannot be added to another view");
    }
    if (UIView* owner = guide->owningView_) {
        owner->removeLayoutGuide(guide);
    }
    guide->owningView_ = this;
    guides_.push_back(guide);
    constraintsChanged();
}

void UIView::removeLayoutGuide(const std::shared_ptr<UILayoutGuide>& guide) {
    auto it = std::find(guides_.begin(), guides_.end(), guide);
    if (it == guides_.end()) {
        return;
    }
    auto alive = keepAlive(*guide); // guides_ may hold the last reference
    for (UIView* view = this; view; view = view->superviewRaw_) {
        for (auto& constraint : std::vector(view->constraints_)) {
            if (constraint->firstItem() == guide->item_ ||
                constraint->secondItem() == guide->item_) {
                constraint->setActive(false);
            }
        }
    }
    guides_.erase(it);
    guide->owningView_ = nullptr;
    constraintsChanged();
}

// MARK: Layout

void UIView::setNeedsLayout() {
    needsLayout_ = true;
    rootView().layoutPending_ = true;
    displayChanged();
}

void UIView::constraintsChanged() {
    rootView().layoutPending_ = true;
    displayChanged();
}

void UIView::layoutIfNeeded() {
    rootView().runLayoutPass();
}

void UIView::runLayoutPass() {
    static std::vector<const UIView*> running;
    if (std::find(running.begin(), running.end(), this) != running.end()) {
        return;
    }
    running.push_back(this);
    for (int round = 0; round < maximumLayoutRounds && layoutPending_; ++round) {
        layoutPending_ = false;
        bool hasConstraints = engine_ != nullptr;
        if (!hasConstraints) {
            forEachInTree([&](UIView& view) { hasConstraints |= !view.constraints_.empty(); });
        }
        if (hasConstraints) {
            if (!engine_) {
                engine_ = std::make_unique<ViewLayoutEngine>(*this);
            }
            engine_->update();
        }
        forEachInTree([](UIView& view) {
            if (!view.needsLayout_) {
                return;
            }
            view.needsLayout_ = false;
            // A controller hears of every layout pass of its root view, around the view's own.
            if (view.viewController_) {
                view.viewController_->viewWillLayout();
            }
            view.layoutSubviews();
            if (view.viewController_) {
                view.viewController_->viewDidLayout();
            }
        });
    }
    running.pop_back();
}

void UIView::layoutSubviews() {
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == translatesMask_) {
        return;
    }
    translatesMask_ = translates;
    constraintsChanged();
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::constraints() const {
    return constraints_;
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    constraint->setActive(true);
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    constraint->setActive(false);
}

CGSize UIView::intrinsicContentSize() const {
    return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
}

CGSize UIView::intrinsicContentSizeForWidth(CGFloat) const {
    return intrinsicContentSize();
}

void UIView::invalidateIntrinsicContentSize() {
    item_->naturalSize.reset();
    item_->measuredWidth = -1;
    constraintsChanged();
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const {
    return hugging_[int(axis)];
}

void UIView::setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis) {
    hugging_[int(axis)] = std::clamp<UILayoutPriority>(priority, 1, UILayoutPriorityRequired);
    constraintsChanged();
}

UILayoutPriority
UIView::contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const {
    return compression_[int(axis)];
}

void UIView::setContentCompressionResistancePriority(UILayoutPriority priority,
                                                     UILayoutConstraintAxis axis) {
    compression_[int(axis)] = std::clamp<UILayoutPriority>(priority, 1, UILayoutPriorityRequired);
    constraintsChanged();
}

CGSize UIView::systemLayoutSizeFittingSize(CGSize targetSize) {
    return systemLayoutSizeFittingSize(targetSize, UILayoutPriorityFittingSizeLevel,
                                       UILayoutPriorityFittingSizeLevel);
}

CGSize UIView::systemLayoutSizeFittingSize(CGSize targetSize, UILayoutPriority horizontalFitting,
                                           UILayoutPriority verticalFitting) {
    if (!fittingEngine_) {
        fittingEngine_ = std::make_unique<ViewLayoutEngine>(*this, ViewLayoutEngine::Mode::fitting);
    }
    return fittingEngine_->fittingSize(targetSize, horizontalFitting, verticalFitting);
}

CGSize UIView::sizeThatFits(CGSize) const {
    return bounds_.size;
}

void UIView::sizeToFit() {
    setBoundsSize(sizeThatFits(bounds_.size));
}

// MARK: Traits

void UIView::setTraitCollection(const UITraitCollection& traits) {
    ownTraits_ = traits;
    traitsMayHaveChanged(traits);
}

void UIView::traitsMayHaveChanged(const UITraitCollection& inherited) {
    UITraitCollection traits = ownTraits_.value_or(inherited);
    if (traits == traits_) {
        return;
    }
    UITraitCollection previous = traits_;
    traits_ = traits;
    traitCollectionDidChange(&previous);
    setNeedsDisplay();
    for (auto& subview : std::vector(subviews_)) {
        subview->traitsMayHaveChanged(traits_);
    }
}

void UIView::traitCollectionDidChange(const UITraitCollection*) {
}

// MARK: Drawing

void UIView::setNeedsDisplay() {
    needsDisplay_ = true;
    displayChanged();
}

void UIView::drawContent(cairo_t*) const {
}

void UIView::setDisplayChangedHandler(std::function<void()> handler) {
    displayChangedHandler() = std::move(handler);
}

void UIView::displayChanged() {
    if (auto& handler = displayChangedHandler()) {
        handler();
    }
}

// MARK: Animation

UIViewPresentation UIView::presentation() const {
    return ViewAnimator::presentation(*this);
}

bool UIView::hasRunningAnimations() const {
    return ViewAnimator::hasRunningAnimations(*this);
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    ViewAnimator::animate(duration, delay, options, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    ViewAnimator::animate(duration, 0, UIViewAnimationOptionNone, animations,
                          std::move(completion));
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    ViewAnimator::performWithoutAnimation(actions);
}

void UIView::setAnimationsEnabled(bool enabled) {
    ViewAnimator::setEnabled(enabled);
}

bool UIView::areAnimationsEnabled() {
    return ViewAnimator::isEnabled();
}

// MARK: Debugging

std::string UIView::debugName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (!accessibilityIdentifier_.empty()) {
        return name + "(" + accessibilityIdentifier_ + ")";
    }
    char address[32];
    std::snprintf(address, sizeof address, "(%p)", static_cast<const void*>(this));
    return name + address;
}
