#include "platform/backend/WindowHost.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIPress.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <cairo.h>
#include <cmath>

namespace {

WindowHost* currentHost = nullptr;

} // namespace

WindowHost::WindowHost(const WindowConfiguration& configuration)
    : configuration_(configuration) {
    auto screen = UIScreen::mainScreen();
    savedScreen_ = {screen->bounds(), screen->scale(), screen->userInterfaceStyle()};
    ownWindow_ = std::make_shared<UIWindow>(CGRect{CGPointZero, configuration.size});
    ownWindow_->setHidden(false);
    setWindow(nullptr);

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
    auto screen = UIScreen::mainScreen();
    screen->setBounds(savedScreen_.bounds);
    screen->setScale(savedScreen_.scale);
    screen->setUserInterfaceStyle(savedScreen_.style);
}

void WindowHost::setWindow(std::shared_ptr<UIWindow> window) {
    if (!window) {
        window = ownWindow_;
    }
    if (window == window_) {
        return;
    }
    touches_.cancelAllTouches(0);
    if (rootView_) {
        rootView_->removeFromSuperview();
        rootView_ = nullptr;
    }
    // A window shown inside another view until now stands on its own from here on.
    window->removeFromSuperview();
    window_ = std::move(window);
    // Where nothing covers it, a window shows the system background rather than garbage.
    if (!window_->backgroundColor()) {
        window_->setBackgroundColor(UIColor::systemBackgroundColor());
    }
    window_->setFrame({CGPointZero, configuration_.size});
    window_->setRootSafeAreaInsets(configuration_.safeAreaInsets);
    touches_.setRootView(window_);
    applyTraits();
    layoutIfNeeded();
    if (displayChanged_) {
        displayChanged_();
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
    if (displayChanged_) {
        displayChanged_();
    }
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

// The window takes its traits from the screen, as every window standing on its own does: the
// screen follows the host, and the window (in the application's scene or not) follows it.
void WindowHost::applyTraits() {
    auto screen = UIScreen::mainScreen();
    screen->setBounds({CGPointZero, configuration_.size});
    screen->setScale(configuration_.scale);
    screen->setUserInterfaceStyle(configuration_.userInterfaceStyle);
    window_->updateTraits();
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

bool WindowHost::keyPressed(const UIPress& press) {
    auto controller = window_ ? window_->rootViewController() : nullptr;
    if (!controller) {
        return false;
    }
    while (auto presented = controller->presentedViewController()) {
        controller = presented;
    }
    return controller->pressesBegan(press);
}

void WindowHost::draw(cairo_t* cr) {
    layoutIfNeeded();
    cairo_save(cr);
    cairo_scale(cr, configuration_.scale, configuration_.scale);
    Renderer::drawTree(cr, *window_);
    cairo_restore(cr);
    ++framesDrawn_;
}
