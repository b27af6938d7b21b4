#pragma once

#include "platform/uikit/UINavigationController.h"

#include <memory>
#include <string>

class NSBundle;

// The root navigation controller: the main menu at its root, large titles, and the bar's side
// margins following the readable column of the content in the regular width.
class MainNavigationController final : public UINavigationController {
public:
    struct Layout {
        CGFloat leftMargin = 0;
        CGFloat rightMargin = 0;
        bool operator==(const Layout&) const = default;
    };

    MainNavigationController();
    // Only the plain initialiser is supported: each of these stops the program.
    explicit MainNavigationController(const std::shared_ptr<UIViewController>& root);
    MainNavigationController(std::string nibName, NSBundle* bundle);

    const Layout& layout() const { return layout_; }
    // Sets the bar's left, then right layout margin, only when the pair changed.
    void setLayout(Layout layout);

    void viewDidLayoutSubviews() override;
    void viewLayoutMarginsDidChange() override;

private:
    void updateLayout();

    Layout layout_;
};
