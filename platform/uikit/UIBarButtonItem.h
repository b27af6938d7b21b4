#pragma once

#include <functional>
#include <memory>
#include <string>

class UIImage;
class UIMenu;

enum class UIBarButtonItemStyle { plain, done };

// A button of a navigation bar: a title or a picture, with a target and action or a menu that
// opens on tap (an item with both runs the action).
//
// Target and action: the target is not owned. A screen that puts its own items in its
// navigation item owns them, so they never outlive it; other targets must outlive the item.
class UIBarButtonItem {
public:
    using Action = std::function<void(UIBarButtonItem& sender)>;

    UIBarButtonItem() = default;
    UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action);
    UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action);
    // An item that opens `menu` when tapped.
    UIBarButtonItem(std::shared_ptr<UIImage> image, std::shared_ptr<UIMenu> menu);
    UIBarButtonItem(const UIBarButtonItem&) = delete;
    UIBarButtonItem& operator=(const UIBarButtonItem&) = delete;

    template <class T>
    static Action targetAction(T* target, void (T::*method)(UIBarButtonItem* sender)) {
        return [target, method](UIBarButtonItem& sender) { (target->*method)(&sender); };
    }
    template <class T> static Action targetAction(T* target, void (T::*method)()) {
        return [target, method](UIBarButtonItem&) { (target->*method)(); };
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    UIBarButtonItemStyle style() const { return style_; }
    void setStyle(UIBarButtonItemStyle style);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const std::shared_ptr<UIMenu>& menu() const { return menu_; }
    void setMenu(std::shared_ptr<UIMenu> menu);
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier);

    // Runs the action, as a tap does. Returns false when the item has none (a menu item).
    bool performAction();

    // The bar that shows the item asks to hear of changes to what it shows.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed();

    std::string title_;
    std::shared_ptr<UIImage> image_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStyle::plain;
    bool enabled_ = true;
    std::shared_ptr<UIMenu> menu_;
    Action action_;
    std::string accessibilityIdentifier_;
    std::function<void()> changed_;
};
