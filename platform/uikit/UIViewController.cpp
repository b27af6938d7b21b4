#include "platform/uikit/UIViewController.h"

#include "platform/foundation/Diagnostics.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIPopoverPresentationController.h"
#include "platform/uikit/UIPresentationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cstdio>

// A hidden view that follows the size of a controller's view, so that the controller hears of
// the trait and safe-area changes of a view whose class it does not choose (interface files
// create plain views). It sits at the back and takes no touches.
class ViewControllerViewProbe final : public UIView {
public:
    explicit ViewControllerViewProbe(std::weak_ptr<UIViewController> owner)
        : owner_(std::move(owner)) {
        setHidden(true);
        setUserInteractionEnabled(false);
        setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }

    // The controller's view lays out again, whatever its class does with the change.
    void safeAreaInsetsDidChange() override {
        if (auto* view = superviewPointer()) {
            view->setNeedsLayout();
        }
    }
    void traitCollectionDidChange(const UITraitCollection* previous) override {
        auto owner = owner_.lock();
        if (owner && previous) {
            owner->viewTraitsDidChange(*previous);
        }
    }
    std::shared_ptr<UIView> hitTest(CGPoint) override { return nullptr; }

private:
    std::weak_ptr<UIViewController> owner_; // the view, and so the probe, may outlive it
};

UIViewController::UIViewController() = default;

UIViewController::UIViewController(std::string nibName, NSBundle*)
    : nibName_(std::move(nibName)) {
}

UIViewController::~UIViewController() {
    if (view_) {
        view_->setNextResponderOverride({});
        if (view_->viewController_ == this) {
            view_->viewController_ = nullptr;
        }
    }
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
}

// MARK: The view

const std::shared_ptr<UIView>& UIViewController::view() {
    loadViewIfNeeded();
    return view_;
}

void UIViewController::loadViewIfNeeded() {
    if (view_ || loadingView_) {
        return;
    }
    loadingView_ = true;
    loadView();
    loadingView_ = false;
    if (!view_) {
        fatalError("loadView did not set a view for " + title_);
    }
    viewDidLoad();
}

void UIViewController::loadView() {
    if (nibName_.empty()) {
        auto view = std::make_shared<UIView>(CGRect{{0, 0}, UIScreenDefaultSize});
        view->setBackgroundColor(UIColor::systemBackgroundColor());
        setView(view);
        return;
    }
    auto nib = UINib::nibWithNibName(nibName_);
    auto topLevel = nib->instantiateWithOwner(sharedFromThis());
    // The file's "view" outlet names the view; without it, the first top-level view is.
    if (!view_) {
        if (topLevel.empty()) {
            fatalError("Interface file " + nibName_ + " has no view");
        }
        setView(topLevel.front());
    } else {
        setView(view_);
    }
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (probe_) {
        probe_->removeFromSuperview();
        probe_.reset();
    }
    if (view_ && view_ != view) {
        view_->setNextResponderOverride({});
        if (view_->viewController_ == this) {
            view_->viewController_ = nullptr;
            view_->setMinimumLayoutMargins({});
        }
    }
    view_ = std::move(view);
    lastTraits_.reset();
    lastMargins_.reset();
    if (!view_) {
        return;
    }
    view_->setNextResponderOverride(weak_from_this());
    view_->viewController_ = this;
    probe_ = std::make_shared<ViewControllerViewProbe>(
        std::static_pointer_cast<UIViewController>(weak_from_this().lock()));
    probe_->setFrame(view_->bounds());
    view_->insertSubview(probe_, 0);
    applyMinimumMargins();
}

std::vector<NibOutlet> UIViewController::nibOutlets() {
    NibOutlet viewOutlet = outlet("view", view_);
    viewOutlet.required = false;
    return {viewOutlet};
}

void UIViewController::viewWillLayout() {
    auto alive = keepAlive(*this);
    viewWillLayoutSubviews();
}

void UIViewController::viewDidLayout() {
    // After the view's own layoutSubviews, before its subviews lay out.
    auto alive = keepAlive(*this);
    viewMarginsMayHaveChanged();
    viewDidLayoutSubviews();
}

void UIViewController::viewMarginsMayHaveChanged() {
    if (!view_) {
        return;
    }
    // The first look sets where the margins start from; only changes are news.
    UIEdgeInsets margins = view_->effectiveLayoutMargins();
    bool changed = lastMargins_ && *lastMargins_ != margins;
    lastMargins_ = margins;
    if (changed) {
        viewLayoutMarginsDidChange();
    }
}

void UIViewController::viewTraitsDidChange(const UITraitCollection& previous) {
    applyMinimumMargins();
    traitCollectionDidChange(&previous);
}

UIEdgeInsets UIViewController::systemMinimumLayoutMargins() const {
    CGFloat side =
        traitCollection().horizontalSizeClass == UIUserInterfaceSizeClass::regular ? 20 : 16;
    return {0, side, 0, side};
}

void UIViewController::setViewRespectsSystemMinimumLayoutMargins(bool respects) {
    if (respects == respectsMinimumMargins_) {
        return;
    }
    respectsMinimumMargins_ = respects;
    applyMinimumMargins();
}

void UIViewController::applyMinimumMargins() {
    if (view_ && view_->viewController_ == this) {
        view_->setMinimumLayoutMargins(respectsMinimumMargins_ ? systemMinimumLayoutMargins()
                                                               : UIEdgeInsetsZero);
    }
}

UITraitCollection UIViewController::traitCollection() const {
    if (view_) {
        return view_->traitCollection();
    }
    if (parent_) {
        return parent_->traitCollection();
    }
    if (auto presenting = presenting_.lock()) {
        return presenting->traitCollection();
    }
    return {};
}

// MARK: Titles and navigation

void UIViewController::setTitle(std::string title) {
    if (title == title_) {
        return;
    }
    title_ = std::move(title);
    if (parent_) {
        parent_->childTitleDidChange(*this);
    }
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    for (UIViewController* controller = parent_; controller; controller = controller->parent_) {
        if (auto* navigation = dynamic_cast<UINavigationController*>(controller)) {
            return std::static_pointer_cast<UINavigationController>(
                navigation->weak_from_this().lock());
        }
    }
    return nullptr;
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    if (view_) {
        if (auto superview = view_->superview()) {
            return superview;
        }
    }
    if (parent_) {
        return parent_->weak_from_this().lock();
    }
    return presenting_.lock();
}

// MARK: Containment

std::shared_ptr<UIViewController> UIViewController::parentViewController() const {
    if (!parent_) {
        return nullptr;
    }
    return std::static_pointer_cast<UIViewController>(parent_->weak_from_this().lock());
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child) {
        fatalError("addChildViewController with no controller");
    }
    if (child->parent_ == this) {
        return;
    }
    if (child.get() == this) {
        fatalError("A view controller cannot be its own child");
    }
    if (child->parent_) {
        child->removeFromParentViewController();
    }
    child->movingToParent_ = true;
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(child);
}

void UIViewController::removeFromParentViewController() {
    UIViewController* parent = parent_;
    if (!parent) {
        return;
    }
    auto alive = keepAlive(*this);
    auto& list = parent->children_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const auto& child) { return child.get() == this; }),
               list.end());
    parent_ = nullptr;
    movingToParent_ = false;
    movingFromParent_ = true;
    didMoveToParentViewController(nullptr);
    movingFromParent_ = false;
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<UIViewController>> result;
    if (!view_) {
        return result;
    }
    for (const auto& child : children_) {
        if (child->view_ && child->view_->isDescendantOfView(view_.get())) {
            result.push_back(child);
        }
    }
    return result;
}

// MARK: Appearance

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        if (appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared) {
            return;
        }
        loadViewIfNeeded();
        setAppearance(AppearanceState::appearing, animated);
    } else {
        if (appearance_ == AppearanceState::disappearing ||
            appearance_ == AppearanceState::disappeared) {
            return;
        }
        setAppearance(AppearanceState::disappearing, animated);
    }
}

void UIViewController::endAppearanceTransition() {
    if (appearance_ == AppearanceState::appearing) {
        setAppearance(AppearanceState::appeared, appearanceAnimated_);
    } else if (appearance_ == AppearanceState::disappearing) {
        setAppearance(AppearanceState::disappeared, appearanceAnimated_);
    }
}

void UIViewController::setAppearance(AppearanceState state, bool animated) {
    auto alive = keepAlive(*this);
    appearance_ = state;
    appearanceAnimated_ = animated;
    switch (state) {
    case AppearanceState::appearing:
        viewWillAppear(animated);
        break;
    case AppearanceState::appeared:
        viewDidAppear(animated);
        movingToParent_ = false;
        break;
    case AppearanceState::disappearing:
        viewWillDisappear(animated);
        break;
    case AppearanceState::disappeared:
        viewDidDisappear(animated);
        break;
    }
    for (auto& child : childrenForAppearance()) {
        switch (state) {
        case AppearanceState::appearing:
            child->beginAppearanceTransition(true, animated);
            break;
        case AppearanceState::disappearing:
            child->beginAppearanceTransition(false, animated);
            break;
        case AppearanceState::appeared:
        case AppearanceState::disappeared:
            if (child->appearance_ == AppearanceState::appearing ||
                child->appearance_ == AppearanceState::disappearing) {
                child->endAppearanceTransition();
            }
            break;
        }
    }
}

// MARK: Presentation

UIViewController& UIViewController::presentationRoot() {
    UIViewController* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return *root;
}

void UIViewController::setModalPresentationStyle(UIModalPresentationStyle style) {
    if (style == presentationStyle_) {
        return;
    }
    presentationStyle_ = style;
    // A popover controller belongs to the popover style only.
    if (presentation_ && !presenting_.lock()) {
        presentation_.reset();
    }
}

std::shared_ptr<UIPopoverPresentationController> UIViewController::popoverPresentationController() {
    if (presentationStyle_ != UIModalPresentationStyle::popover) {
        return nullptr;
    }
    if (!presentation_) {
        // The presenter is not known yet: it is filled in when the screen is presented.
        presentation_ =
            std::make_shared<UIPopoverPresentationController>(sharedFromThis(), nullptr);
    }
    return std::dynamic_pointer_cast<UIPopoverPresentationController>(presentation_);
}

std::shared_ptr<UIPresentationController> UIViewController::presentationController() const {
    return presenting_.lock() ? presentation_ : nullptr;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    const UIViewController* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return root->presented_;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    for (const UIViewController* controller = this; controller; controller = controller->parent_) {
        if (auto presenting = controller->presenting_.lock()) {
            return presenting;
        }
    }
    return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller,
                                             bool animated, std::function<void()> completion) {
    if (!controller) {
        fatalError("presentViewController with no controller");
    }
    UIViewController& root = presentationRoot();
    if (root.presented_ || controller->presenting_.lock() || controller->parent_) {
        reportProblem(std::string("Attempt to present ") +
                      (controller->title_.empty() ? "a view controller" : controller->title_) +
                      " on " + (root.title_.empty() ? "a view controller" : root.title_) +
                      ", which " +
                      (root.presented_ ? "is already presenting" : "cannot present it"));
        return;
    }
    auto presenting = root.sharedFromThis();
    root.presented_ = controller;
    controller->presenting_ = presenting;
    auto popover =
        std::dynamic_pointer_cast<UIPopoverPresentationController>(controller->presentation_);
    if (popover) {
        // Keep what the caller set on the popover controller (its source view).
        auto fresh = std::make_shared<UIPopoverPresentationController>(controller, presenting);
        fresh->setSourceView(popover->sourceView());
        fresh->setSourceRect(popover->sourceRect());
        controller->presentation_ = fresh;
    } else if (controller->presentationStyle_ == UIModalPresentationStyle::popover) {
        controller->presentation_ =
            std::make_shared<UIPopoverPresentationController>(controller, presenting);
    } else {
        controller->presentation_ =
            std::make_shared<UIPresentationController>(controller, presenting);
    }
    controller->beingPresented_ = true;
    std::weak_ptr<UIViewController> weak = controller;
    controller->presentation_->present(animated, [weak, completion = std::move(completion)] {
        if (auto presented = weak.lock()) {
            presented->beingPresented_ = false;
        }
        if (completion) {
            completion();
        }
    });
}

void UIViewController::dismissViewControllerAnimated(bool animated,
                                                     std::function<void()> completion) {
    // What this screen's outermost container presents goes first; otherwise the presentation
    // this screen is part of.
    UIViewController& root = presentationRoot();
    std::shared_ptr<UIViewController> target = root.presented_;
    if (!target) {
        for (UIViewController* controller = this; controller; controller = controller->parent_) {
            if (controller->presenting_.lock()) {
                target = controller->sharedFromThis();
                break;
            }
        }
    }
    if (!target || !target->presentation_ || target->beingDismissed_) {
        if (completion) {
            completion();
        }
        return;
    }
    // Whatever the target presents itself goes with it, without animation.
    if (target->presented_) {
        target->dismissViewControllerAnimated(false);
    }
    target->beingDismissed_ = true;
    auto presentation = target->presentation_;
    std::weak_ptr<UIViewController> weak = target;
    presentation->dismiss(animated, [weak, completion = std::move(completion)]() mutable {
        if (auto presented = weak.lock()) {
            presented->finishDismissal(std::move(completion));
        } else if (completion) {
            completion();
        }
    });
}

void UIViewController::finishDismissal(std::function<void()> completion) {
    auto alive = keepAlive(*this);
    if (auto presenting = presenting_.lock()) {
        if (presenting->presented_.get() == this) {
            presenting->presented_.reset();
        }
    }
    presenting_.reset();
    presentation_.reset();
    beingDismissed_ = false;
    if (completion) {
        completion();
    }
}
