#pragma once

#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIBarButtonItem;
class BarButtonView;
class UILabel;
class MenuOverlayView;

// The bar at the top of a navigation controller: the back button, the title, the right bar
// button items and, with large titles, a band below them holding the title in large type that
// shrinks into the bar as the content scrolls. Items line up with the bar's left and right
// layout margins, which the app may set.
//
// The bar's frame starts at the window's top edge; its content starts below the safe area.
class UINavigationBar final : public UIView {
public:
    static constexpr CGFloat compactHeight = 44;
    static constexpr CGFloat largeTitleHeight = 52;
    static constexpr CGFloat itemSpacing = 16;

    // What the bar shows for its top screen.
    struct Content {
        std::string title;
        bool largeTitle = false;
        // Empty: no back button.
        std::optional<std::string> backTitle;
        UINavigationItem::BackButtonDisplayMode backMode =
            UINavigationItem::BackButtonDisplayMode::defaultMode;
        std::vector<std::shared_ptr<UIBarButtonItem>> rightItems;
    };

    UINavigationBar();
    ~UINavigationBar() override;

    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool prefers);

    void setContent(Content content);
    const Content& content() const { return content_; }
    // How much of the large-title band shows, 0 to largeTitleHeight.
    CGFloat largeTitleVisibleHeight() const { return bandHeight_; }
    void setLargeTitleVisibleHeight(CGFloat height);
    // The bar's height below the safe area for the content shown.
    CGFloat contentHeight() const;

    // Runs when the back button is tapped.
    std::function<void()> onBack;

    const std::shared_ptr<BarButtonView>& backButton() const { return backButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& largeTitleLabel() const { return largeTitleLabel_; }
    const std::vector<std::shared_ptr<BarButtonView>>& rightButtonViews() const {
        return rightViews_;
    }
    // The title the back button shows now (empty: chevron only, or no back button).
    std::string displayedBackTitle() const;
    // The menu a bar button opened, while it is open.
    std::shared_ptr<MenuOverlayView> openMenu() const { return openMenu_.lock(); }

    void layoutSubviews() override;

private:
    void rebuildRightItems();
    void itemTapped(std::size_t index);
    void updateBackTitle(CGFloat maximumWidth);

    bool prefersLargeTitles_ = false;
    Content content_;
    CGFloat bandHeight_ = 0;
    std::shared_ptr<BarButtonView> backButton_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> band_;
    std::shared_ptr<UILabel> largeTitleLabel_;
    std::shared_ptr<UIView> separator_;
    std::vector<std::shared_ptr<BarButtonView>> rightViews_;
    std::weak_ptr<MenuOverlayView> openMenu_;
};
