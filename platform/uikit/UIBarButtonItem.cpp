#include "platform/uikit/UIBarButtonItem.h"

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIMenu.h"

UIBarButtonItem::UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action)
    : title_(std::move(title))
    , style_(style)
    , action_(std::move(action)) {
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                                 Action action)
    : image_(std::move(image))
    , style_(style)
    , action_(std::move(action)) {
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, std::shared_ptr<UIMenu> menu)
    : image_(std::move(image))
    , menu_(std::move(menu)) {
}

void UIBarButtonItem::setTitle(std::string title) {
    if (title == title_) {
        return;
    }
    title_ = std::move(title);
    changed();
}

void UIBarButtonItem::setImage(std::shared_ptr<UIImage> image) {
    if (image == image_) {
        return;
    }
    image_ = std::move(image);
    changed();
}

void UIBarButtonItem::setStyle(UIBarButtonItemStyle style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    changed();
}

void UIBarButtonItem::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    changed();
}

void UIBarButtonItem::setMenu(std::shared_ptr<UIMenu> menu) {
    menu_ = std::move(menu);
    changed();
}

void UIBarButtonItem::setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
    changed();
}

bool UIBarButtonItem::performAction() {
    if (!action_) {
        return false;
    }
    // The action may replace the item's action or release the item's owner.
    auto action = action_;
    action(*this);
    return true;
}

void UIBarButtonItem::changed() {
    if (auto handler = changed_) {
        handler();
    }
}
