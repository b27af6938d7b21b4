#include "platform/uikit/MenuOverlayView.h"

#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/UIAction.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIMenu.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>

namespace {

// One action of the card: check mark, title, and the tap that chooses it.
class MenuRowView final : public UIView {
public:
    MenuRowView(std::weak_ptr<MenuOverlayView> overlay, std::shared_ptr<UIAction> action)
        : overlay_(std::move(overlay))
        , action_(std::move(action)) {
        check_ = std::make_shared<UIImageView>(UIImage::systemImageNamed("checkmark"));
        check_->setContentMode(UIViewContentMode::scaleAspectFit);
        check_->setTintColor(UIColor::labelColor());
        check_->setHidden(action_->state() != UIMenuElementState::on);
        check_->setAccessibilityIdentifier("checkmark");
        label_ = std::make_shared<UILabel>();
        label_->setText(action_->title());
        addSubview(check_);
        addSubview(label_);
    }

    void layoutSubviews() override {
        CGRect b = bounds();
        check_->setFrame(CGRectMake(14, (b.size.height - 18) / 2, 18, 18));
        label_->setFrame(CGRectMake(42, 0, std::max<CGFloat>(0, b.size.width - 56), b.size.height));
    }

    std::shared_ptr<UIView> hitTest(CGPoint point) override {
        return pointInside(point) ? sharedFromThis() : nullptr;
    }
    void touchesBegan(const UITouchSet&) override {
        setBackgroundColor(UIColor::systemGray5Color());
    }
    void touchesCancelled(const UITouchSet&) override { setBackgroundColor(std::nullopt); }
    void touchesEnded(const UITouchSet& touches) override {
        setBackgroundColor(std::nullopt);
        if (!pointInside(touches.front()->locationInView(this))) {
            return;
        }
        auto alive = keepAlive(*this);
        if (auto overlay = overlay_.lock()) {
            overlay->choose(action_);
        }
    }

private:
    std::weak_ptr<MenuOverlayView> overlay_;
    std::shared_ptr<UIAction> action_;
    std::shared_ptr<UIImageView> check_;
    std::shared_ptr<UILabel> label_;
};

void collectActions(const UIMenu& menu, std::vector<std::shared_ptr<UIAction>>& into) {
    for (const auto& child : menu.children()) {
        if (auto action = std::dynamic_pointer_cast<UIAction>(child)) {
            into.push_back(action);
        } else if (auto submenu = std::dynamic_pointer_cast<UIMenu>(child)) {
            collectActions(*submenu, into);
        }
    }
}

} // namespace

std::shared_ptr<MenuOverlayView> MenuOverlayView::show(const std::shared_ptr<UIMenu>& menu,
                                                       UIView& anchor) {
    if (!menu) {
        return nullptr;
    }
    UIView& root = anchor.rootView();
    if (&root == &anchor) {
        return nullptr;
    }
    CGRect anchorRect = anchor.convertRect(anchor.bounds(), &root);
    std::shared_ptr<MenuOverlayView> overlay(new MenuOverlayView(menu, anchorRect));
    overlay->build();
    overlay->setFrame(root.bounds());
    overlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                 UIViewAutoresizingFlexibleHeight);
    root.addSubview(overlay);
    overlay->layoutIfNeeded();
    return overlay;
}

MenuOverlayView::MenuOverlayView(std::shared_ptr<UIMenu> menu, CGRect anchor)
    : menu_(std::move(menu))
    , anchor_(anchor) {
}

void MenuOverlayView::build() {
    card_ = std::make_shared<UIView>();
    card_->setBackgroundColor(UIColor::secondarySystemBackgroundColor());
    card_->layer().setCornerRadius(13);
    card_->setClipsToBounds(true);
    addSubview(card_);
    if (!menu_->title().empty()) {
        auto header = std::make_shared<UILabel>();
        header->setText(menu_->title());
        header->setFont(UIFont::systemFontOfSize(13));
        header->setTextColor(UIColor::secondaryLabelColor());
        header->setTag(1);
        card_->addSubview(header);
    }
    collectActions(*menu_, actions_);
    for (const auto& action : actions_) {
        card_->addSubview(std::make_shared<MenuRowView>(
            std::static_pointer_cast<MenuOverlayView>(sharedFromThis()), action));
    }
}

void MenuOverlayView::layoutSubviews() {
    CGRect b = bounds();
    CGFloat y = 0;
    for (const auto& subview : card_->subviews()) {
        CGFloat height = dynamic_cast<UILabel*>(subview.get()) ? headerHeight : rowHeight;
        CGFloat inset = dynamic_cast<UILabel*>(subview.get()) ? 16 : 0;
        subview->setFrame(CGRectMake(inset, y, cardWidth - inset, height));
        y += height;
    }
    UIEdgeInsets safe = safeAreaInsets();
    CGFloat x = std::clamp(CGRectGetMaxX(anchor_) - cardWidth, 8 + safe.left,
                           std::max(8 + safe.left, b.size.width - safe.right - 8 - cardWidth));
    CGFloat top = CGRectGetMaxY(anchor_) + 4;
    if (top + y > b.size.height - safe.bottom - 8) {
        top = std::max<CGFloat>(safe.top + 8, CGRectGetMinY(anchor_) - 4 - y);
    }
    card_->setFrame(CGRectMake(x, top, cardWidth, y));
}

std::shared_ptr<UIView> MenuOverlayView::hitTest(CGPoint point) {
    if (!pointInside(point)) {
        return nullptr;
    }
    auto hit = UIView::hitTest(point);
    return hit ? hit : sharedFromThis();
}

void MenuOverlayView::touchesEnded(const UITouchSet&) {
    dismiss();
}

void MenuOverlayView::dismiss() {
    removeFromSuperview();
}

void MenuOverlayView::choose(const std::shared_ptr<UIAction>& action) {
    auto alive = keepAlive(*this);
    dismiss();
    if (action) {
        action->perform();
    }
}
