#include "platform/uikit/UINavigationItem.h"

#include "platform/uikit/UIBarButtonItem.h"

void UINavigationItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void UINavigationItem::setLargeTitleDisplayMode(LargeTitleDisplayMode mode) {
    largeTitleDisplayMode_ = mode;
    changed();
}

void UINavigationItem::setBackButtonTitle(std::optional<std::string> title) {
    backButtonTitle_ = std::move(title);
    changed();
}

void UINavigationItem::setBackButtonDisplayMode(BackButtonDisplayMode mode) {
    backButtonDisplayMode_ = mode;
    changed();
}

void UINavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

void UINavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    rightBarButtonItems_ = std::move(items);
    changed();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
    return rightBarButtonItems_.empty() ? nullptr : rightBarButtonItems_.front();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    if (item) {
        items.push_back(std::move(item));
    }
    setRightBarButtonItems(std::move(items));
}

void UINavigationItem::changed() {
    if (auto handler = changed_) {
        handler();
    }
}
