#include "platform/uikit/UIScreen.h"

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/UIWindowScene.h"

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
    static const std::shared_ptr<UIScreen> screen = std::make_shared<UIScreen>();
    return screen;
}

UITraitCollection UIScreen::traitCollection() const {
    UITraitCollection traits;
    traits.userInterfaceStyle = style_;
    traits.displayScale = scale_;
    traits.horizontalSizeClass = UIWindow::sizeClassForWidth(bounds_.size.width);
    return traits;
}

void UIScreen::setBounds(CGRect bounds) {
    if (bounds == bounds_) {
        return;
    }
    bounds_ = bounds;
    changed();
}

void UIScreen::setScale(CGFloat scale) {
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    changed();
}

void UIScreen::setUserInterfaceStyle(UIUserInterfaceStyle style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    changed();
}

void UIScreen::changed() {
    for (auto& window : UIApplication::sharedApplication()->windows()) {
        window->updateTraits();
    }
}
