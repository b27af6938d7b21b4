#include "platform/backend/WindowHost.h"

#include "platform/backend/HostWindowView.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

#include <cairo.h>
#include <cmath>

namespace {

WindowHost* currentHost = nullptr;

} // namespace

WindowHost::WindowHost(const WindowConfiguration& configuration)
    : configuration_(configuration)
    , window_(std::make_shared<HostWindowView>(CGRect{CGPointZero, configuration.size})) {
    window_->setBackgroundColor(UIColor::systemBackgroundColor());
    window_->setRootSafeAreaInsets(configuration_.safeAreaInsets);
    applyTraits();
    touches_.setRootView(window_);

    currentHost = this;
    UIView::setDisplayChangedHandler([] {
        if (currentHost && currentHost->displayChanged_) {
            currentHost->displayChanged_();
        }
    });
    // As on the phone, the layout pass runs once per turn, after the turn's work.
    turnEndObserver_ = NSRunLoop::main().addTurnEndObserver([this] { layoutIfNeeded(); });
}

WindowHost::~WindowHost() {
    NSRunLoop::main().removeTurnEndObserver(turnEndObserver_);
    touches_.cancelAllTouches(0);
    if (currentHost == this) {
        currentHost = nullptr;
        UIView::setDisplayChangedHandler(nullptr);
    }
}

void WindowHost::setRootView(std::shared_ptr<UIView> view) {
    if (view == rootView_) {
        return;
    }
    if (rootView_) {
        rootView_->removeFromSuperview();
    }
    rootView_ = std::move(view);
    if (rootView_) {
        rootView_->setTranslatesAutoresizingMaskIntoConstraints(true);
        rootView_->setFrame(window_->bounds());
        rootView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                       UIViewAutoresizingFlexibleHeight);
        window_->addSubview(rootView_);
    }
    layoutIfNeeded();
}

void WindowHost::setSize(CGSize size) {
    if (size == configuration_.size) {
        return;
    }
    configuration_.size = size;
    window_->setFrame({CGPointZero, size});
    applyTraits();
}

void WindowHost::setScale(CGFloat scale) {
    configuration_.scale = scale;
    applyTraits();
}

void WindowHost::setUserInterfaceStyle(UIUserInterfaceStyle style) {
    configuration_.userInterfaceStyle = style;
    applyTraits();
}

void WindowHost::setSafeAreaInsets(UIEdgeInsets insets) {
    configuration_.safeAreaInsets = insets;
    window_->setRootSafeAreaInsets(insets);
}

int WindowHost::pixelWidth() const {
    return int(std::ceil(configuration_.size.width * configuration_.scale - 1e-6));
}

int WindowHost::pixelHeight() const {
    return int(std::ceil(configuration_.size.height * configuration_.scale - 1e-6));
}

void WindowHost::applyTraits() {
    UITraitCollection traits;
    traits.userInterfaceStyle = configuration_.userInterfaceStyle;
    traits.horizontalSizeClass = configuration_.size.width >= regularWidth
                                     ? UIUserInterfaceSizeClass::regular
                                     : UIUserInterfaceSizeClass::compact;
    traits.displayScale = configuration_.scale;
    window_->setTraitCollection(traits);
}

void WindowHost::layoutIfNeeded() {
    window_->layoutIfNeeded();
}

bool WindowHost::isAnimating() const {
    bool animating = false;
    window_->forEachInTree(
        [&](UIView& view) { animating = animating || view.hasRunningAnimations(); });
    return animating;
}

bool WindowHost::scrollWheel(CGPoint location, CGPoint delta) {
    // The scroll view passes what it cannot use on to the scroll views around it.
    for (auto view = window_->hitTest(location); view; view = view->superview()) {
        if (auto* scrollView = dynamic_cast<UIScrollView*>(view.get())) {
            return scrollView->scrollByWheel(delta);
        }
    }
    return false;
}

void WindowHost::draw(cairo_t* cr) {
    layoutIfNeeded();
    cairo_save(cr);
    cairo_scale(cr, configuration_.scale, configuration_.scale);
    Renderer::drawTree(cr, *window_);
    cairo_restore(cr);
    ++framesDrawn_;
}
