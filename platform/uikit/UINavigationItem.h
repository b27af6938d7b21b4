#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIBarButtonItem;

// What the navigation bar shows for one screen.
class UINavigationItem {
public:
    enum class LargeTitleDisplayMode { automatic, always, never };
    enum class BackButtonDisplayMode { defaultMode, generic, minimal };

    // The back button's title when no other fits.
    static constexpr const char* genericBackButtonTitle = "Назад";

    // Empty: the screen's title.
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);

    LargeTitleDisplayMode largeTitleDisplayMode() const { return largeTitleDisplayMode_; }
    void setLargeTitleDisplayMode(LargeTitleDisplayMode mode);

    // The title of the back button that leads back to this screen; empty: this screen's title.
    const std::optional<std::string>& backButtonTitle() const { return backButtonTitle_; }
    void setBackButtonTitle(std::optional<std::string> title);
    BackButtonDisplayMode backButtonDisplayMode() const { return backButtonDisplayMode_; }
    void setBackButtonDisplayMode(BackButtonDisplayMode mode);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // The first is the outermost on the right.
    const std::vector<std::shared_ptr<UIBarButtonItem>>& rightBarButtonItems() const {
        return rightBarButtonItems_;
    }
    void setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);

    // The bar showing the item asks to hear of changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed();

    std::optional<std::string> title_;
    LargeTitleDisplayMode largeTitleDisplayMode_ = LargeTitleDisplayMode::automatic;
    std::optional<std::string> backButtonTitle_;
    BackButtonDisplayMode backButtonDisplayMode_ = BackButtonDisplayMode::defaultMode;
    bool hidesBackButton_ = false;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightBarButtonItems_;
    std::function<void()> changed_;
};
