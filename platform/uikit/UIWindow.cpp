#include "platform/uikit/UIWindow.h"

#include "platform/uikit/ApplicationRunLoopDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindowScene.h"

UIWindow::UIWindow()
    : UIWindow(UIScreen::mainScreen()->bounds()) {
}

UIWindow::UIWindow(CGRect frame)
    : UIView(frame) {
    markAsWindow();
    setHidden(true);
}

UIWindow::~UIWindow() {
    if (auto scene = scene_.lock()) {
        scene->detach(this);
    }
}

UIUserInterfaceSizeClass UIWindow::sizeClassForWidth(CGFloat width) {
    return width >= regularWidth ? UIUserInterfaceSizeClass::regular
                                 : UIUserInterfaceSizeClass::compact;
}

std::shared_ptr<UIWindow> UIWindow::windowOfView(const UIView& view) {
    for (const UIView* v = &view; v; v = v->superviewPointer()) {
        // Null while the window is being destroyed.
        if (auto* window = dynamic_cast<const UIWindow*>(v)) {
            return std::const_pointer_cast<UIWindow>(
                std::static_pointer_cast<const UIWindow>(window->weak_from_this().lock()));
        }
    }
    return nullptr;
}

void UIWindow::setWindowScene(const std::shared_ptr<UIWindowScene>& scene) {
    if (auto old = scene_.lock()) {
        old->detach(this);
    }
    scene_ = scene;
    if (scene) {
        scene->attach(sharedFromThis());
    }
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication()->keyWindow().get() == this;
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (controller == root_) {
        return;
    }
    auto old = std::move(root_);
    root_ = std::move(controller);
    if (old) {
        if (visible_) {
            old->beginAppearanceTransition(false, false);
        }
        if (auto view = old->viewIfLoaded()) {
            view->removeFromSuperview();
        }
        if (visible_) {
            old->endAppearanceTransition();
        }
    }
    if (!root_) {
        return;
    }
    auto& view = root_->view();
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
    view->setFrame(bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    insertSubview(view, 0);
    if (visible_) {
        // As for pushed screens: will appear, lay out, did appear.
        root_->beginAppearanceTransition(true, false);
        layoutIfNeeded();
        root_->endAppearanceTransition();
    }
}

void UIWindow::makeKeyAndVisible() {
    auto self = sharedFromThis();
    auto application = UIApplication::sharedApplication();
    if (!windowScene()) {
        setWindowScene(application->mainScene());
    }
    application->setKeyWindow(self);
    setHidden(false);
    // The first showing goes as for pushed screens: will appear, lay out, did appear. The
    // screen has its traits by the time it hears it will appear.
    bool appearing = !visible_ && root_;
    if (appearing) {
        updateTraits();
        root_->beginAppearanceTransition(true, false);
    }
    if (auto driver = UIApplication::runLoopDriver()) {
        driver->showWindow(self);
    } else {
        updateTraits();
    }
    if (visible_) {
        return;
    }
    visible_ = true;
    layoutIfNeeded();
    if (appearing) {
        root_->endAppearanceTransition();
    }
}

void UIWindow::updateTraits() {
    // Inside a host view, the host's traits come down the tree.
    if (superviewPointer()) {
        return;
    }
    auto screen = windowScene() ? windowScene()->screen() : UIScreen::mainScreen();
    UITraitCollection traits;
    traits.userInterfaceStyle = screen->userInterfaceStyle();
    traits.displayScale = screen->scale();
    traits.horizontalSizeClass = sizeClassForWidth(bounds().size.width);
    setTraitCollection(traits);
}

void UIWindow::layoutSubviews() {
    // A resize across the regular width changes the size class before the content lays out.
    if (!superviewPointer() && visible_) {
        updateTraits();
    }
    if (root_) {
        if (auto view = root_->viewIfLoaded(); view && view->superviewPointer() == this) {
            view->setFrame(bounds());
        }
    }
}
