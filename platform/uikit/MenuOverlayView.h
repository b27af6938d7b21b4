#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <vector>

class UIAction;
class UIMenu;

// An open menu: a card of the menu's actions next to the view that opened it, over the whole
// window. Actions in the on state show a check mark. Choosing an action closes the menu and
// runs the action; a tap anywhere else only closes it.
class MenuOverlayView final : public UIView {
public:
    static constexpr CGFloat cardWidth = 250;
    static constexpr CGFloat rowHeight = 44;
    static constexpr CGFloat headerHeight = 32;

    // Opens `menu` in the window of `anchor`; null when the anchor is in no tree.
    static std::shared_ptr<MenuOverlayView> show(const std::shared_ptr<UIMenu>& menu,
                                                 UIView& anchor);

    const std::shared_ptr<UIMenu>& menu() const { return menu_; }
    void dismiss();
    // Closes the menu, then runs the action.
    void choose(const std::shared_ptr<UIAction>& action);

    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point) override;
    void touchesEnded(const UITouchSet& touches) override;

private:
    MenuOverlayView(std::shared_ptr<UIMenu> menu, CGRect anchor);
    void build(); // once owned: the rows refer back to the overlay weakly

    std::shared_ptr<UIMenu> menu_;
    CGRect anchor_;
    std::shared_ptr<UIView> card_;
    std::vector<std::shared_ptr<UIAction>> actions_;
};
