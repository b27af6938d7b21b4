#include "platform/uikit/UINavigationController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/uikit/NavigationContainerView.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationControllerDelegate.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool contains(const std::vector<std::shared_ptr<UIViewController>>& list,
              const std::shared_ptr<UIViewController>& controller) {
    return std::find(list.begin(), list.end(), controller) != list.end();
}

std::string titleOf(const UIViewController& controller) {
    const auto& title = controller.navigationItem().title();
    return title ? *title : controller.title();
}

} // namespace

struct UINavigationController::Transition {
    std::uint64_t id = 0;
    Kind kind = Kind::push;
    std::shared_ptr<UIViewController> from;
    std::shared_ptr<UIViewController> to;
    std::vector<std::shared_ptr<UIViewController>> added;
    std::vector<std::shared_ptr<UIViewController>> removed;
    std::shared_ptr<UIViewControllerTransitionCoordinator> coordinator;
    bool animated = false;
    bool ending = false; // the interactive pop was released and is settling
};

UINavigationController::UINavigationController()
    : bar_(std::make_shared<UINavigationBar>()) {
}

UINavigationController::UINavigationController(const std::shared_ptr<UIViewController>& root)
    : UINavigationController() {
    if (root) {
        setViewControllers({root}, false);
    }
}

UINavigationController::~UINavigationController() {
    bar_->onBack = nullptr;
    for (auto& controller : stack_) {
        controller->navigationItem().setChangeHandler(nullptr);
    }
}

const std::shared_ptr<UINavigationBar>& UINavigationController::navigationBar() {
    return bar_;
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

std::shared_ptr<UIViewControllerTransitionCoordinator>
UINavigationController::transitionCoordinator() const {
    return transition_ ? transition_->coordinator : hiddenCoordinator_;
}

// MARK: The view

void UINavigationController::loadView() {
    auto self = std::static_pointer_cast<UINavigationController>(sharedFromThis());
    auto container = std::make_shared<NavigationContainerView>(self);
    // The bar is tapped only once it is in this view, so the back action is wired here, when a
    // weak reference to the controller can be had.
    bar_->onBack = [weak = std::weak_ptr(self)] {
        if (auto controller = weak.lock()) {
            controller->popViewControllerAnimated(true);
        }
    };
    container->setBackgroundColor(UIColor::systemBackgroundColor());
    contentView_ = std::make_shared<UIView>(container->bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                      UIViewAutoresizingFlexibleHeight);
    container->addSubview(contentView_);
    container->addSubview(bar_);
    setView(container);
    if (auto top = topViewController()) {
        installView(*top, true);
    }
    updateBar(topViewController().get());
    followScrolling(self);
}

void UINavigationController::followScrolling(
    const std::shared_ptr<UINavigationController>& controller) {
    // The large-title bands follow the content's scrolling, checked once per run-loop turn by
    // one observer for all controllers. It is never removed: controllers come and go (dialogs),
    // and at exit the run loop may already be gone.
    static std::vector<std::weak_ptr<UINavigationController>> controllers;
    static bool observing = false;
    controllers.push_back(controller);
    if (observing) {
        return;
    }
    observing = true;
    NSRunLoop::main().addTurnEndObserver([] {
        std::erase_if(controllers, [](const auto& weak) { return weak.expired(); });
        for (auto& weak : std::vector(controllers)) {
            if (auto strong = weak.lock()) {
                strong->updateLargeTitleBand();
            }
        }
    });
}

void UINavigationController::installView(UIViewController& controller, bool onTop) {
    if (!contentView_) {
        return;
    }
    auto& view = controller.view();
    if (view->superview().get() != contentView_.get()) {
        view->setTranslatesAutoresizingMaskIntoConstraints(true);
        view->setFrame(frameForController(controller));
        view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                  UIViewAutoresizingFlexibleHeight);
    }
    if (onTop) {
        contentView_->addSubview(view);
    } else {
        contentView_->insertSubview(view, 0);
    }
}

bool UINavigationController::largeTitleAt(std::size_t index) const {
    bool large = bar_->prefersLargeTitles();
    if (!large) {
        return false;
    }
    for (std::size_t i = 0; i <= index && i < stack_.size(); ++i) {
        switch (stack_[i]->navigationItem().largeTitleDisplayMode()) {
        case UINavigationItem::LargeTitleDisplayMode::always:
            large = true;
            break;
        case UINavigationItem::LargeTitleDisplayMode::never:
            large = false;
            break;
        case UINavigationItem::LargeTitleDisplayMode::automatic:
            break;
        }
    }
    return large;
}

CGRect UINavigationController::frameForController(const UIViewController& controller) const {
    auto view = viewIfLoaded();
    if (!view) {
        return CGRectZero;
    }
    CGRect b = view->bounds();
    CGFloat top = view->safeAreaInsets().top + UINavigationBar::compactHeight;
    auto it = std::find_if(stack_.begin(), stack_.end(),
                           [&](const auto& entry) { return entry.get() == &controller; });
    std::size_t index = it == stack_.end() ? stack_.size() - 1 : std::size_t(it - stack_.begin());
    bool scrolls = dynamic_cast<UIScrollView*>(controller.viewIfLoaded().get()) != nullptr;
    // A scrolling screen runs under the large-title band; others start below it.
    if (!stack_.empty() && largeTitleAt(index) && !scrolls) {
        top += UINavigationBar::largeTitleHeight;
    }
    return CGRectMake(0, top, b.size.width, std::max<CGFloat>(0, b.size.height - top));
}

UIScrollView* UINavigationController::bandScrollView() const {
    auto top = topViewController();
    if (!top || !bar_->content().largeTitle) {
        return nullptr;
    }
    return dynamic_cast<UIScrollView*>(top->viewIfLoaded().get());
}

void UINavigationController::updateLargeTitleBand() {
    UIScrollView* scrollView = bandScrollView();
    if (!scrollView || transition_) {
        return;
    }
    CGFloat rest = -scrollView->adjustedContentInset().top;
    CGFloat visible = UINavigationBar::largeTitleHeight - (scrollView->contentOffset().y - rest);
    CGFloat before = bar_->largeTitleVisibleHeight();
    bar_->setLargeTitleVisibleHeight(visible);
    if (bar_->largeTitleVisibleHeight() != before) {
        if (auto view = viewIfLoaded()) {
            view->setNeedsLayout();
        }
    }
}

void UINavigationController::layoutContainer() {
    auto view = viewIfLoaded();
    if (!view) {
        return;
    }
    CGRect b = view->bounds();
    UIEdgeInsets safe = view->safeAreaInsets();

    // The top scrolling screen's content starts below the band it scrolls under.
    auto scrollView = bandScrollView();
    auto managed = managedScrollView_.lock();
    if (managed && managed.get() != scrollView) {
        UIEdgeInsets inset = managed->contentInset();
        inset.top -= managedInsetTop_;
        managed->setContentInset(inset);
        managedScrollView_.reset();
        managedInsetTop_ = 0;
    }
    if (scrollView && managedScrollView_.expired()) {
        UIEdgeInsets inset = scrollView->contentInset();
        inset.top += UINavigationBar::largeTitleHeight;
        scrollView->setContentInset(inset);
        managedInsetTop_ = UINavigationBar::largeTitleHeight;
        managedScrollView_ = std::static_pointer_cast<UIScrollView>(scrollView->sharedFromThis());
        // A fresh screen starts with its content at rest below the full band.
        scrollView->setContentOffset(
            {scrollView->contentOffset().x, -scrollView->adjustedContentInset().top});
    }
    if (scrollView && !transition_) {
        CGFloat rest = -scrollView->adjustedContentInset().top;
        bar_->setLargeTitleVisibleHeight(UINavigationBar::largeTitleHeight -
                                         (scrollView->contentOffset().y - rest));
    }

    bar_->setFrame(CGRectMake(0, 0, b.size.width, safe.top + bar_->contentHeight()));
    contentView_->setFrame(b);
    std::vector<UIViewController*> shown;
    if (auto top = topViewController()) {
        shown.push_back(top.get());
    }
    if (transition_) {
        shown.push_back(transition_->from.get());
        shown.push_back(transition_->to.get());
    }
    for (UIViewController* controller : shown) {
        auto controllerView = controller ? controller->viewIfLoaded() : nullptr;
        if (controllerView && controllerView->superview().get() == contentView_.get()) {
            controllerView->setFrame(frameForController(*controller));
        }
    }
}

// MARK: The bar

void UINavigationController::updateBar(const UIViewController* shown) {
    UINavigationBar::Content content;
    auto it = std::find_if(stack_.begin(), stack_.end(),
                           [&](const auto& entry) { return entry.get() == shown; });
    if (shown && it != stack_.end()) {
        std::size_t index = std::size_t(it - stack_.begin());
        content.title = titleOf(*shown);
        content.largeTitle = largeTitleAt(index);
        content.rightItems = shown->navigationItem().rightBarButtonItems();
        if (index > 0 && !shown->navigationItem().hidesBackButton()) {
            const UIViewController& previous = *stack_[index - 1];
            const auto& backTitle = previous.navigationItem().backButtonTitle();
            content.backTitle = backTitle ? *backTitle : titleOf(previous);
            content.backMode = previous.navigationItem().backButtonDisplayMode();
        }
    }
    bar_->setContent(std::move(content));
    if (auto view = viewIfLoaded()) {
        view->setNeedsLayout();
    }
}

void UINavigationController::watchItems() {
    // Through the screen's parent, looked up when the item changes: the stack may be set while
    // this controller is still being constructed, before a weak reference to it exists.
    for (auto& controller : stack_) {
        controller->navigationItem().setChangeHandler([screen = std::weak_ptr(controller)] {
            auto child = screen.lock();
            auto owner = std::dynamic_pointer_cast<UINavigationController>(
                child ? child->parentViewController() : nullptr);
            if (owner) {
                owner->childTitleDidChange(*child);
            }
        });
    }
}

void UINavigationController::childTitleDidChange(UIViewController&) {
    updateBar(transition_ ? transition_->to.get() : topViewController().get());
}

// MARK: Appearance

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::childrenForAppearance() const {
    if (auto top = topViewController()) {
        return {top};
    }
    return {};
}

void UINavigationController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // The first showing of a top screen outside a transition: no coordinator.
    auto top = topViewController();
    auto left = std::move(leftWhileHidden_);
    if (!top || transition_ || lastShown_.lock() == top) {
        return;
    }
    lastShown_ = top;
    if (!left) {
        if (auto delegate = delegate_.lock()) {
            delegate->didShowViewController(*this, *top, animated);
        }
        return;
    }
    // The stack changed under a cover that is going now. The delegate hears of it as of a
    // finished transition from the screen that was left, once the cover is gone, so that what
    // it presents goes over this controller.
    std::weak_ptr<UINavigationController> weak =
        std::static_pointer_cast<UINavigationController>(shared_from_this());
    DispatchQueue::main().async([weak, left, top] {
        auto strong = weak.lock();
        if (!strong || strong->transition_ || strong->topViewController() != top) {
            return;
        }
        auto delegate = strong->delegate_.lock();
        if (!delegate) {
            return;
        }
        strong->hiddenCoordinator_ =
            std::make_shared<UIViewControllerTransitionCoordinator>(left, top, false, false, 0);
        strong->hiddenCoordinator_->finish(false);
        delegate->didShowViewController(*strong, *top, false);
        strong->hiddenCoordinator_.reset();
    });
}

bool UINavigationController::isOnScreen() const {
    return viewIfLoaded() && (appearanceState() == AppearanceState::appeared ||
                              appearanceState() == AppearanceState::appearing);
}

// MARK: Stack operations

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                bool animated) {
    if (!controller) {
        fatalError("pushViewController with no view controller");
    }
    completeRunningTransition();
    if (contains(stack_, controller)) {
        fatalError("Pushing a view controller that is already in the navigation stack");
    }
    auto stack = stack_;
    stack.push_back(controller);
    replaceStack(std::move(stack), animated, {controller});
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    completeRunningTransition();
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    replaceStack(std::move(stack), animated, {});
    return popped;
}

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::popToRootViewControllerAnimated(bool animated) {
    completeRunningTransition();
    if (stack_.size() < 2) {
        return {};
    }
    std::vector<std::shared_ptr<UIViewController>> popped(stack_.begin() + 1, stack_.end());
    replaceStack({stack_.front()}, animated, {});
    return popped;
}

void UINavigationController::setViewControllers(
    std::vector<std::shared_ptr<UIViewController>> controllers, bool animated) {
    completeRunningTransition();
    std::vector<std::shared_ptr<UIViewController>> added;
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        if (!controllers[i]) {
            fatalError("setViewControllers with an empty entry");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (controllers[j] == controllers[i]) {
                fatalError("setViewControllers with a view controller listed twice");
            }
        }
        if (!contains(stack_, controllers[i])) {
            added.push_back(controllers[i]);
        }
    }
    replaceStack(std::move(controllers), animated, std::move(added));
}

void UINavigationController::replaceStack(
    std::vector<std::shared_ptr<UIViewController>> controllers, bool animated,
    std::vector<std::shared_ptr<UIViewController>> added) {
    std::vector<std::shared_ptr<UIViewController>> removed;
    for (auto& controller : stack_) {
        if (!contains(controllers, controller)) {
            removed.push_back(controller);
        }
    }
    auto from = topViewController();
    for (auto& controller : added) {
        addChildViewController(controller);
    }
    for (auto& controller : removed) {
        controller->navigationItem().setChangeHandler(nullptr);
        controller->willMoveToParentViewController(nullptr);
    }
    stack_ = std::move(controllers);
    watchItems();
    auto to = topViewController();
    Kind kind = contains(added, to) ? Kind::push : Kind::pop;
    transition(kind, from, to, std::move(added), std::move(removed), animated);
}

// Nothing moves on screen: the stack changes at once, and the delegate hears of the new top
// screen when it is shown.
void UINavigationController::changeStackOffScreen(
    bool changesTop, const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to,
    const std::vector<std::shared_ptr<UIViewController>>& added,
    const std::vector<std::shared_ptr<UIViewController>>& removed) {
    if (changesTop && !leftWhileHidden_) {
        leftWhileHidden_ = lastShown_.lock();
    }
    for (auto& controller : removed) {
        if (auto view = controller->viewIfLoaded();
            view && contentView_ && view->superview().get() == contentView_.get()) {
            if (changesTop && controller->appearanceState() != AppearanceState::disappeared) {
                controller->beginAppearanceTransition(false, false);
                controller->endAppearanceTransition();
            }
            view->removeFromSuperview();
        }
        controller->removeFromParentViewController();
    }
    if (changesTop && from && !contains(removed, from)) {
        if (auto view = from->viewIfLoaded()) {
            view->removeFromSuperview();
        }
    }
    if (to && contentView_) {
        installView(*to, true);
    }
    for (auto& controller : added) {
        controller->didMoveToParentViewController(this);
    }
    updateBar(to.get());
}

void UINavigationController::transition(Kind kind, std::shared_ptr<UIViewController> from,
                                        std::shared_ptr<UIViewController> to,
                                        std::vector<std::shared_ptr<UIViewController>> added,
                                        std::vector<std::shared_ptr<UIViewController>> removed,
                                        bool animated) {
    bool changesTop = from != to;
    if (!changesTop || !isOnScreen()) {
        changeStackOffScreen(changesTop, from, to, added, removed);
        return;
    }

    std::uint64_t id =
        beginTransition(kind, from, to, std::move(added), std::move(removed), animated);
    std::weak_ptr<UINavigationController> weak =
        std::static_pointer_cast<UINavigationController>(shared_from_this());
    auto coordinator = transition_->coordinator;
    if (!animated) {
        coordinator->runAlongsideAnimations();
        finishTransition(id, false);
        return;
    }
    UIView::performWithoutAnimation([&] { setTransforms(from.get(), to.get(), kind, 0); });
    UIView::animateWithDuration(
        transitionDuration, 0, UIViewAnimationOptionCurveEaseInOut,
        [&] {
            setTransforms(from.get(), to.get(), kind, 1);
            coordinator->runAlongsideAnimations();
        },
        [weak, id](bool) {
            if (auto strong = weak.lock()) {
                strong->finishTransition(id, false);
            }
        });
}

// The record of a transition, the new top screen's view in place under or over the old one,
// and both screens told they are on their way; the views have not moved yet.
std::uint64_t
UINavigationController::beginTransition(Kind kind, const std::shared_ptr<UIViewController>& from,
                                        const std::shared_ptr<UIViewController>& to,
                                        std::vector<std::shared_ptr<UIViewController>> added,
                                        std::vector<std::shared_ptr<UIViewController>> removed,
                                        bool animated) {
    transition_ = std::make_unique<Transition>();
    transition_->id = nextTransitionID_++;
    transition_->kind = kind;
    transition_->from = from;
    transition_->to = to;
    transition_->added = std::move(added);
    transition_->removed = std::move(removed);
    transition_->animated = animated;
    transition_->coordinator = std::make_shared<UIViewControllerTransitionCoordinator>(
        from, to, animated, kind == Kind::interactivePop, transitionDuration);

    if (to) {
        installView(*to, kind == Kind::push);
    }
    if (from) {
        from->beginAppearanceTransition(false, animated);
    }
    if (to) {
        to->beginAppearanceTransition(true, animated);
    }
    if (auto delegate = delegate_.lock(); delegate && to) {
        delegate->willShowViewController(*this, *to, animated);
    }
    updateBar(to.get());
    viewIfLoaded()->layoutIfNeeded();
    return transition_->id;
}

void UINavigationController::setTransforms(UIViewController* from, UIViewController* to, Kind kind,
                                           CGFloat progress) {
    auto view = viewIfLoaded();
    if (!view) {
        return;
    }
    CGFloat width = view->bounds().size.width;
    auto move = [](UIViewController* controller, CGFloat x) {
        if (auto controllerView = controller ? controller->viewIfLoaded() : nullptr) {
            controllerView->setTransform(x == 0 ? CGAffineTransformIdentity
                                                : CGAffineTransformMakeTranslation(x, 0));
        }
    };
    if (kind == Kind::push) {
        move(to, width * (1 - progress));
        move(from, -parallax * width * progress);
    } else {
        move(from, width * progress);
        move(to, -parallax * width * (1 - progress));
    }
}

void UINavigationController::finishTransition(std::uint64_t id, bool cancelled) {
    if (!transition_ || transition_->id != id) {
        return;
    }
    auto alive = keepAlive(*this);
    Transition& t = *transition_;
    UIView::performWithoutAnimation([&] {
        for (auto* controller : {t.from.get(), t.to.get()}) {
            if (auto view = controller ? controller->viewIfLoaded() : nullptr) {
                view->setTransform(CGAffineTransformIdentity);
            }
        }
    });
    UIViewController* leaving = cancelled ? t.to.get() : t.from.get();
    if (auto view = leaving ? leaving->viewIfLoaded() : nullptr) {
        view->removeFromSuperview();
    }
    if (cancelled) {
        if (t.to) {
            t.to->endAppearanceTransition();
        }
        if (t.from) {
            t.from->endAppearanceTransition();
        }
        t.coordinator->finish(true);
        updateBar(t.from.get());
        transition_.reset();
        if (auto view = viewIfLoaded()) {
            view->setNeedsLayout();
        }
        return;
    }
    if (t.from) {
        t.from->endAppearanceTransition();
    }
    if (t.to) {
        t.to->endAppearanceTransition();
    }
    for (auto& controller : t.removed) {
        controller->removeFromParentViewController();
    }
    for (auto& controller : t.added) {
        controller->didMoveToParentViewController(this);
    }
    t.coordinator->finish(false);
    auto to = t.to;
    bool animated = t.animated;
    lastShown_ = to;
    // The coordinator stays readable while the delegate hears of the end.
    if (auto delegate = delegate_.lock(); delegate && to) {
        delegate->didShowViewController(*this, *to, animated);
    }
    if (transition_ && transition_->id == id) {
        transition_.reset();
    }
    if (auto view = viewIfLoaded()) {
        view->setNeedsLayout();
    }
}

void UINavigationController::completeRunningTransition() {
    if (!transition_) {
        return;
    }
    if (transition_->kind == Kind::interactivePop && !transition_->ending) {
        endInteractivePop(false);
    }
    if (!transition_) {
        return;
    }
    bool cancelled =
        transition_->kind == Kind::interactivePop && contains(stack_, transition_->from);
    // Jump the views to where the animation was going; its own completion then finds nothing.
    auto id = transition_->id;
    UIView::performWithoutAnimation([&] {
        if (cancelled) {
            setTransforms(transition_->from.get(), transition_->to.get(), Kind::pop, 0);
        } else {
            setTransforms(transition_->from.get(), transition_->to.get(), transition_->kind, 1);
        }
    });
    finishTransition(id, cancelled);
}

// MARK: The swipe back

bool UINavigationController::canBeginInteractivePop() const {
    return interactivePopEnabled_ && stack_.size() >= 2 && !transition_ && isOnScreen() &&
           !stack_.back()->navigationItem().hidesBackButton();
}

bool UINavigationController::isInteractivelyPopping() const {
    return transition_ && transition_->kind == Kind::interactivePop;
}

void UINavigationController::beginInteractivePop() {
    if (!canBeginInteractivePop()) {
        return;
    }
    auto from = stack_.back();
    auto to = stack_[stack_.size() - 2];
    beginTransition(Kind::interactivePop, from, to, {}, {}, true);
    UIView::performWithoutAnimation([&] { setTransforms(from.get(), to.get(), Kind::pop, 0); });
}

void UINavigationController::updateInteractivePop(CGFloat progress) {
    if (!isInteractivelyPopping() || transition_->ending) {
        return;
    }
    UIView::performWithoutAnimation([&] {
        setTransforms(transition_->from.get(), transition_->to.get(), Kind::pop,
                      std::clamp<CGFloat>(progress, 0, 1));
    });
}

void UINavigationController::endInteractivePop(bool finish) {
    if (!isInteractivelyPopping() || transition_->ending) {
        return;
    }
    Transition& t = *transition_;
    t.ending = true;
    auto id = t.id;
    auto from = t.from;
    auto to = t.to;
    if (finish) {
        // The stack changes now; the popped screen goes when the slide ends.
        stack_.pop_back();
        from->navigationItem().setChangeHandler(nullptr);
        from->willMoveToParentViewController(nullptr);
        t.removed = {from};
    } else {
        // Cancelled: the screens swap their appearance back.
        to->beginAppearanceTransition(false, true);
        from->beginAppearanceTransition(true, true);
    }
    std::weak_ptr<UINavigationController> weak =
        std::static_pointer_cast<UINavigationController>(shared_from_this());
    UIView::animateWithDuration(
        0.25, 0, UIViewAnimationOptionCurveEaseOut,
        [&] { setTransforms(from.get(), to.get(), Kind::pop, finish ? 1 : 0); },
        [weak, id, finish](bool) {
            if (auto strong = weak.lock()) {
                strong->finishTransition(id, !finish);
            }
        });
}
