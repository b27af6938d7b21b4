#include "platform/uikit/UIPresentationController.h"

#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Holds a presented view over the window: dims what is below, takes taps outside the
// presented view, and turns a downward drag on a sheet's top part into a swipe to close.
class PresentationContainerView final : public UIView {
public:
    explicit PresentationContainerView(std::weak_ptr<UIPresentationController> owner)
        : owner_(std::move(owner)) {}

    // After the dismissal: the view is on its way out and answers to nobody.
    void detach() { owner_.reset(); }

    void layoutSubviews() override {
        if (auto owner = owner_.lock()) {
            owner->containerDidLayout();
        }
    }

    std::shared_ptr<UIView> hitTest(CGPoint point) override {
        if (isHidden() || !isUserInteractionEnabled() || !pointInside(point)) {
            return nullptr;
        }
        swipeTarget_.reset();
        ignoreNextTouch_ = false;
        // While the screen slides or fades in or out, the container takes touches and nothing
        // in it or below it hears of them, as on the phone.
        auto owner = owner_.lock();
        if (owner && owner->isTransitioning()) {
            ignoreNextTouch_ = true;
            return sharedFromThis();
        }
        auto presented = owner ? owner->presentedViewController() : nullptr;
        auto presentedView = presented ? presented->viewIfLoaded() : nullptr;
        if (presentedView && owner->allowsSwipeToDismiss()) {
            CGRect frame = presentedView->frame();
            CGRect swipeArea = CGRectMake(frame.origin.x, frame.origin.y, frame.size.width,
                                          UIPresentationController::swipeAreaHeight);
            if (CGRectContainsPoint(swipeArea, point)) {
                // The drag is ours; a tap still reaches the view under the finger.
                swipeTarget_ = UIView::hitTest(point);
                return sharedFromThis();
            }
        }
        auto hit = UIView::hitTest(point);
        // Taps on the dimmed area stay here: nothing below a presentation takes touches.
        return hit ? hit : sharedFromThis();
    }

    void touchesBegan(const UITouchSet& touches) override {
        auto& touch = *touches.front();
        if (std::exchange(ignoreNextTouch_, false)) {
            ignored_.push_back(&touch);
            return;
        }
        start_ = touch.locationInView(nullptr);
        startTime_ = touch.timestamp();
        dragging_ = false;
    }

    void touchesMoved(const UITouchSet& touches) override {
        auto owner = owner_.lock();
        if (!swipeTarget_.has_value() || !owner || isIgnored(*touches.front())) {
            return;
        }
        CGPoint location = touches.front()->locationInView(nullptr);
        CGFloat distance = location.y - start_.y;
        if (!dragging_ && std::abs(distance) > 10) {
            dragging_ = true;
        }
        if (dragging_) {
            owner->swipeMoved(std::max<CGFloat>(0, distance));
        }
    }

    void touchesEnded(const UITouchSet& touches) override {
        auto owner = owner_.lock();
        if (forget(*touches.front()) || !owner) {
            return;
        }
        auto& touch = *touches.front();
        CGPoint location = touch.locationInView(nullptr);
        if (swipeTarget_.has_value()) {
            if (dragging_) {
                double elapsed = std::max(0.001, touch.timestamp() - startTime_);
                CGFloat distance = location.y - start_.y;
                owner->swipeEnded(std::max<CGFloat>(0, distance), distance / elapsed);
            } else if (auto target = swipeTarget_->lock()) {
                target->touchesBegan(touches);
                target->touchesEnded(touches);
            }
            swipeTarget_.reset();
            return;
        }
        owner->tappedOutside();
    }

    void touchesCancelled(const UITouchSet& touches) override {
        if (forget(*touches.front())) {
            return;
        }
        auto owner = owner_.lock();
        if (dragging_ && owner) {
            owner->swipeEnded(0, 0);
        }
        swipeTarget_.reset();
        dragging_ = false;
    }

private:
    bool isIgnored(const UITouch& touch) const {
        return std::find(ignored_.begin(), ignored_.end(), &touch) != ignored_.end();
    }
    // True for a touch that began during a transition: it ends here.
    bool forget(const UITouch& touch) { return std::erase(ignored_, &touch) > 0; }

    std::weak_ptr<UIPresentationController> owner_;
    std::optional<std::weak_ptr<UIView>> swipeTarget_;
    CGPoint start_;
    double startTime_ = 0;
    bool dragging_ = false;
    bool ignoreNextTouch_ = false;
    std::vector<const UITouch*> ignored_; // touches that began during a transition
};

bool isSheet(UIModalPresentationStyle style) {
    return style == UIModalPresentationStyle::pageSheet ||
           style == UIModalPresentationStyle::formSheet;
}

} // namespace

UIPresentationController::UIPresentationController(
    const std::shared_ptr<UIViewController>& presented,
    const std::shared_ptr<UIViewController>& presenting)
    : presented_(presented)
    , presenting_(presenting) {
}

UIPresentationController::~UIPresentationController() {
    if (container_) {
        container_->removeFromSuperview();
    }
}

UIModalPresentationStyle UIPresentationController::adaptivePresentationStyle() const {
    auto presented = presented_.lock();
    if (!presented) {
        return UIModalPresentationStyle::fullScreen;
    }
    if (presented->fillsPresentationContainer()) {
        return UIModalPresentationStyle::overFullScreen;
    }
    UIModalPresentationStyle style = presented->modalPresentationStyle();
    switch (style) {
    case UIModalPresentationStyle::automatic:
        return UIModalPresentationStyle::pageSheet;
    case UIModalPresentationStyle::popover: {
        auto presenting = presenting_.lock();
        bool regular = presenting && presenting->traitCollection().horizontalSizeClass ==
                                         UIUserInterfaceSizeClass::regular;
        return regular ? UIModalPresentationStyle::popover : UIModalPresentationStyle::pageSheet;
    }
    default:
        return style;
    }
}

bool UIPresentationController::coversPresenter() const {
    return adaptivePresentationStyle() == UIModalPresentationStyle::fullScreen;
}

bool UIPresentationController::dimsBackground() const {
    return isSheet(adaptivePresentationStyle());
}

bool UIPresentationController::allowsSwipeToDismiss() const {
    return isSheet(adaptivePresentationStyle()) && !dismissing_;
}

CGRect UIPresentationController::frameOfPresentedViewInContainerView() const {
    if (!container_) {
        return CGRectZero;
    }
    CGRect bounds = container_->bounds();
    UIEdgeInsets safe = container_->safeAreaInsets();
    UIModalPresentationStyle style = adaptivePresentationStyle();
    if (!isSheet(style)) {
        return bounds;
    }
    bool regular =
        container_->traitCollection().horizontalSizeClass == UIUserInterfaceSizeClass::regular;
    if (regular) {
        CGFloat width = std::min(formSize.width, bounds.size.width - 40);
        CGFloat height =
            std::min(formSize.height, bounds.size.height - safe.top - safe.bottom - 40);
        return CGRectMake(CGRectGetMidX(bounds) - width / 2, CGRectGetMidY(bounds) - height / 2,
                          width, height);
    }
    // The card's bottom corners lie below the window's edge.
    CGFloat top = safe.top + sheetTopGap;
    return CGRectMake(0, top, bounds.size.width, bounds.size.height - top + sheetCornerRadius);
}

CGRect UIPresentationController::presentedViewFrame() const {
    auto presented = presented_.lock();
    if (presented && presented->fillsPresentationContainer() && container_) {
        return container_->bounds();
    }
    return frameOfPresentedViewInContainerView();
}

void UIPresentationController::animate(bool animated, double duration,
                                       const std::function<void()>& changes,
                                       std::function<void()> done) {
    if (!animated) {
        UIView::performWithoutAnimation(changes);
        done();
        return;
    }
    UIView::animateWithDuration(duration, 0, UIViewAnimationOptionCurveEaseInOut, changes,
                                [done = std::move(done)](bool) { done(); });
}

void UIPresentationController::layoutPresentedView() {
    auto presented = presented_.lock();
    auto view = presented ? presented->viewIfLoaded() : nullptr;
    if (!view || !container_) {
        return;
    }
    if (dimming_) {
        dimming_->setFrame(container_->bounds());
    }
    view->setFrame(presentedViewFrame());
    bool sheet = isSheet(adaptivePresentationStyle());
    view->layer().setCornerRadius(sheet ? sheetCornerRadius : 0);
    view->setClipsToBounds(sheet || view->clipsToBounds());
}

void UIPresentationController::containerDidLayout() {
    layoutPresentedView();
}

void UIPresentationController::present(bool animated, std::function<void()> completion) {
    auto presented = presented_.lock();
    auto presenting = presenting_.lock();
    if (!presented || !presenting) {
        return;
    }
    auto alive = keepAlive(*this);
    auto presenterView = presenting->viewIfLoaded();
    // Over everything in the presenter's window (the host's root when the window is inside a
    // back end's host view).
    std::shared_ptr<UIView> window;
    if (presenterView) {
        window = UIWindow::windowOfView(*presenterView);
    }
    if (presenterView && !window) {
        window = presenterView->window();
    }
    presenterWasVisible_ =
        presenting->appearanceState() == UIViewController::AppearanceState::appeared ||
        presenting->appearanceState() == UIViewController::AppearanceState::appearing;

    std::shared_ptr<UIView> view;
    if (window) {
        auto container = std::make_shared<PresentationContainerView>(weak_from_this());
        container->setFrame(window->bounds());
        container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                       UIViewAutoresizingFlexibleHeight);
        container_ = container;
        if (dimsBackground()) {
            dimming_ = std::make_shared<UIView>(window->bounds());
            dimming_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
            dimming_->setUserInteractionEnabled(false);
            container_->addSubview(dimming_);
        }
        view = presented->view();
        container_->addSubview(view);
        window->addSubview(container_);
        layoutPresentedView();
    }

    bool covers = coversPresenter();
    if (presenterWasVisible_) {
        if (covers) {
            presenting->beginAppearanceTransition(false, animated);
        }
        presented->beginAppearanceTransition(true, animated);
    }
    slideIn(animated, view, covers, std::move(completion));
}

// Slides (or fades) the presented view in; appearance ends and the completion runs once the
// presentation has settled.
void UIPresentationController::slideIn(bool animated, const std::shared_ptr<UIView>& view,
                                       bool covers, std::function<void()> completion) {
    bool fades = adaptivePresentationStyle() == UIModalPresentationStyle::overFullScreen ||
                 adaptivePresentationStyle() == UIModalPresentationStyle::popover;
    if (view) {
        UIView::performWithoutAnimation([&] {
            if (fades) {
                view->setAlpha(0);
            } else {
                view->setTransform(
                    CGAffineTransformMakeTranslation(0, container_->bounds().size.height));
            }
            if (dimming_) {
                dimming_->setAlpha(0);
            }
        });
    }
    appearing_ = true;
    animate(
        animated, fades ? fadeDuration : transitionDuration,
        [&] {
            if (!view) {
                return;
            }
            view->setAlpha(1);
            view->setTransform(CGAffineTransformIdentity);
            if (dimming_) {
                dimming_->setAlpha(1);
            }
        },
        // Weak: the presented view's animation holds this, and the view is held here.
        [weakSelf = weak_from_this(), covers, completion = std::move(completion)] {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->didSlideIn(covers);
            if (completion) {
                completion();
            }
        });
}

void UIPresentationController::didSlideIn(bool covers) {
    appearing_ = false;
    auto presented = presented_.lock();
    auto presenting = presenting_.lock();
    // Dismissed while still coming in: the screen below is coming back, not leaving.
    if (covers && !dismissing_ && presenting && presenting->viewIfLoaded()) {
        presenting->viewIfLoaded()->setHidden(true);
    }
    if (presenterWasVisible_) {
        if (covers && presenting) {
            presenting->endAppearanceTransition();
        }
        if (presented) {
            presented->endAppearanceTransition();
        }
    }
}

void UIPresentationController::dismiss(bool animated, std::function<void()> completion) {
    auto presented = presented_.lock();
    auto presenting = presenting_.lock();
    if (!presented) {
        return;
    }
    auto alive = keepAlive(*this);
    dismissing_ = true;
    bool covers = coversPresenter();
    bool visible = presented->appearanceState() != UIViewController::AppearanceState::disappeared;
    if (covers && presenting && presenting->viewIfLoaded()) {
        presenting->viewIfLoaded()->setHidden(false);
    }
    if (visible) {
        presented->beginAppearanceTransition(false, animated);
    }
    if (covers && presenting && presenterWasVisible_) {
        presenting->beginAppearanceTransition(true, animated);
    }
    auto view = presented->viewIfLoaded();
    if (!container_) {
        view.reset();
    }
    bool fades = adaptivePresentationStyle() == UIModalPresentationStyle::overFullScreen ||
                 adaptivePresentationStyle() == UIModalPresentationStyle::popover;
    CGFloat height = container_ ? container_->bounds().size.height : 0;
    animate(
        animated, fades ? fadeDuration : transitionDuration,
        [&] {
            if (!view) {
                return;
            }
            if (fades) {
                view->setAlpha(0);
            } else {
                view->setTransform(CGAffineTransformMakeTranslation(0, height));
            }
            if (dimming_) {
                dimming_->setAlpha(0);
            }
        },
        [weakSelf = weak_from_this(), covers, visible, completion = std::move(completion)] {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            auto presented = self->presented_.lock();
            auto presenting = self->presenting_.lock();
            if (auto* container =
                    dynamic_cast<PresentationContainerView*>(self->container_.get())) {
                container->detach();
                container->removeFromSuperview();
            }
            if (auto view = presented ? presented->viewIfLoaded() : nullptr) {
                UIView::performWithoutAnimation([&] {
                    view->removeFromSuperview();
                    view->setTransform(CGAffineTransformIdentity);
                    view->setAlpha(1);
                });
            }
            self->container_.reset();
            self->dimming_.reset();
            if (visible && presented) {
                presented->endAppearanceTransition();
            }
            if (covers && presenting && self->presenterWasVisible_) {
                presenting->endAppearanceTransition();
            }
            if (completion) {
                completion();
            }
        });
}

void UIPresentationController::swipeMoved(CGFloat distance) {
    auto presented = presented_.lock();
    auto view = presented ? presented->viewIfLoaded() : nullptr;
    if (!view) {
        return;
    }
    swipeOffset_ = distance;
    UIView::performWithoutAnimation([&] {
        view->setTransform(CGAffineTransformMakeTranslation(0, distance));
        if (dimming_ && container_) {
            CGFloat height = std::max<CGFloat>(1, view->bounds().size.height);
            dimming_->setAlpha(std::clamp<CGFloat>(1 - distance / height, 0, 1));
        }
    });
}

void UIPresentationController::swipeEnded(CGFloat distance, CGFloat velocity) {
    auto presented = presented_.lock();
    auto view = presented ? presented->viewIfLoaded() : nullptr;
    if (!view) {
        return;
    }
    CGFloat height = view->bounds().size.height;
    swipeOffset_ = 0;
    // Past a quarter of the card, or flicked down, closes it; otherwise it springs back.
    if (distance > height / 4 || (velocity > 800 && distance > 20)) {
        presented->dismissViewControllerAnimated(true);
        return;
    }
    UIView::animateWithDuration(0.25, 0, UIViewAnimationOptionCurveEaseOut, [&] {
        view->setTransform(CGAffineTransformIdentity);
        if (dimming_) {
            dimming_->setAlpha(1);
        }
    });
}

void UIPresentationController::tappedOutside() {
    if (auto presented = presented_.lock()) {
        presented->tappedOutsidePresentation();
    }
}
