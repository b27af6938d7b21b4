#include "platform/uikit/UIAlertController.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIPopoverPresentationController.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

namespace {

constexpr CGFloat alertWidth = 270;
constexpr CGFloat sheetMaximumWidth = 500;
constexpr CGFloat alertRowHeight = 44;
constexpr CGFloat sheetRowHeight = 57;
constexpr CGFloat cornerRadius = 13;
constexpr CGFloat gap = 8;

// One action's button: its title in the colour of its style, a hairline above it.
class AlertActionView final : public UIView {
public:
    AlertActionView(std::weak_ptr<UIAlertController> owner, std::shared_ptr<UIAlertAction> action,
                    bool sheet)
        : owner_(std::move(owner))
        , action_(std::move(action))
        , label_(std::make_shared<UILabel>())
        , line_(std::make_shared<UIView>()) {
        label_->setText(action_->title());
        label_->setTextAlignment(NSTextAlignment::center);
        bool cancel = action_->style() == UIAlertActionStyle::cancel;
        label_->setFont(UIFont::systemFontOfSize(sheet ? 20 : 17, cancel ? UIFontWeightSemibold
                                                                         : UIFontWeightRegular));
        label_->setTextColor(action_->style() == UIAlertActionStyle::destructive
                                 ? UIColor::systemRedColor()
                                 : UIColor::systemBlueColor());
        if (!action_->isEnabled()) {
            label_->setAlpha(0.4);
        }
        line_->setBackgroundColor(UIColor::separatorColor());
        addSubview(label_);
        addSubview(line_);
    }

    void setShowsLine(bool shows) { line_->setHidden(!shows); }

    void layoutSubviews() override {
        CGRect b = bounds();
        label_->setFrame(CGRectInset(b, 12, 0));
        CGFloat pixel = 1 / std::max<CGFloat>(1, traitCollection().displayScale);
        line_->setFrame(CGRectMake(0, 0, b.size.width, pixel));
    }

    std::shared_ptr<UIView> hitTest(CGPoint point) override {
        return pointInside(point) ? sharedFromThis() : nullptr;
    }
    void touchesBegan(const UITouchSet&) override {
        if (action_->isEnabled()) {
            setBackgroundColor(UIColor::systemGray5Color());
        }
    }
    void touchesCancelled(const UITouchSet&) override { setBackgroundColor(std::nullopt); }
    void touchesEnded(const UITouchSet& touches) override {
        setBackgroundColor(std::nullopt);
        if (!action_->isEnabled() || !pointInside(touches.front()->locationInView(this))) {
            return;
        }
        if (auto owner = owner_.lock()) {
            owner->chooseAction(action_);
        }
    }

private:
    // The view may outlive its alert (held by whoever took it).
    std::weak_ptr<UIAlertController> owner_;
    std::shared_ptr<UIAlertAction> action_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> line_;
};

// A rounded card holding a header and action buttons, stacked.
std::shared_ptr<UIView> makeCard() {
    auto card = std::make_shared<UIView>();
    card->setBackgroundColor(UIColor::secondarySystemBackgroundColor());
    card->layer().setCornerRadius(cornerRadius);
    card->setClipsToBounds(true);
    return card;
}

// The alert's whole view: a light dimming over the window and the cards on it.
class AlertView final : public UIView {
public:
    explicit AlertView(std::weak_ptr<UIAlertController> owner)
        : owner_(std::move(owner)) {
        setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    }

    void build() {
        auto owner = owner_.lock();
        if (!owner) {
            return;
        }
        bool sheet = owner->preferredStyle() == UIAlertControllerStyle::actionSheet;
        card_ = makeCard();
        addSubview(card_);
        auto addLabel = [&](const std::optional<std::string>& text, UIFont font, UIColor color) {
            if (!text || text->empty()) {
                return;
            }
            auto label = std::make_shared<UILabel>();
            label->setText(*text);
            label->setFont(font);
            label->setTextColor(color);
            label->setNumberOfLines(0);
            label->setTextAlignment(NSTextAlignment::center);
            card_->addSubview(label);
            headers_.push_back(label);
        };
        if (sheet) {
            addLabel(owner->alertTitle(), UIFont::systemFontOfSize(13, UIFontWeightSemibold),
                     UIColor::secondaryLabelColor());
            addLabel(owner->message(), UIFont::systemFontOfSize(13),
                     UIColor::secondaryLabelColor());
        } else {
            addLabel(owner->alertTitle(), UIFont::systemFontOfSize(17, UIFontWeightSemibold),
                     UIColor::labelColor());
            addLabel(owner->message(), UIFont::systemFontOfSize(13), UIColor::labelColor());
        }
        // An alert lists its cancel action last; a sheet puts it on a card of its own.
        for (const auto& action : owner->actions()) {
            if (action->style() == UIAlertActionStyle::cancel) {
                continue;
            }
            auto view = std::make_shared<AlertActionView>(owner_, action, sheet);
            card_->addSubview(view);
            rows_.push_back(view);
        }
        if (auto cancel = owner->cancelAction()) {
            cancelRow_ = std::make_shared<AlertActionView>(owner_, cancel, sheet);
            if (sheet) {
                cancelCard_ = makeCard();
                cancelCard_->setBackgroundColor(UIColor::systemBackgroundColor());
                cancelCard_->addSubview(cancelRow_);
                cancelRow_->setShowsLine(false);
                addSubview(cancelCard_);
            } else {
                card_->addSubview(cancelRow_);
                rows_.push_back(cancelRow_);
            }
        }
    }

    void layoutSubviews() override {
        auto owner = owner_.lock();
        if (!owner) {
            return;
        }
        bool sheet = owner->preferredStyle() == UIAlertControllerStyle::actionSheet;
        CGRect b = bounds();
        UIEdgeInsets safe = safeAreaInsets();
        auto popover = owner->popoverPresentationController();
        bool anchored = sheet && popover && popover->isAnchored();
        CGFloat width = !sheet     ? alertWidth
                        : anchored ? UIPopoverPresentationController::popoverWidth
                                   : std::min(sheetMaximumWidth,
                                              b.size.width - safe.left - safe.right - 2 * gap);
        CGFloat rowHeight = sheet ? sheetRowHeight : alertRowHeight;

        CGFloat y = headers_.empty() ? 0 : 16;
        for (auto& label : headers_) {
            CGFloat height = std::ceil(label->intrinsicContentSizeForWidth(width - 32).height);
            label->setFrame(CGRectMake(16, y, width - 32, height));
            y += height + 4;
        }
        if (!headers_.empty()) {
            y += 12;
        }
        for (auto& row : rows_) {
            // In a popover the cancel button is left out: a tap outside cancels.
            bool skip = anchored && row == cancelRow_;
            row->setHidden(skip);
            if (skip) {
                continue;
            }
            row->setFrame(CGRectMake(0, y, width, rowHeight));
            row->setShowsLine(y > 0);
            y += rowHeight;
        }
        CGSize cardSize{width, y};
        if (!sheet) {
            card_->setFrame(
                CGRectMake((b.size.width - width) / 2, (b.size.height - y) / 2, width, y));
            return;
        }
        if (anchored) {
            if (cancelCard_) {
                cancelCard_->setHidden(true);
            }
            card_->setFrame(popover->cardFrameForSize(cardSize));
            return;
        }
        CGFloat x = (b.size.width - width) / 2;
        CGFloat bottom = b.size.height - std::max(safe.bottom, gap);
        if (cancelCard_) {
            cancelCard_->setHidden(false);
            cancelCard_->setFrame(CGRectMake(x, bottom - rowHeight, width, rowHeight));
            cancelRow_->setFrame(CGRectMake(0, 0, width, rowHeight));
            bottom -= rowHeight + gap;
        }
        card_->setFrame(CGRectMake(x, bottom - y, width, y));
    }

    std::shared_ptr<UIView> hitTest(CGPoint point) override {
        if (!pointInside(point)) {
            return nullptr;
        }
        auto hit = UIView::hitTest(point);
        return hit ? hit : sharedFromThis();
    }

    void touchesEnded(const UITouchSet& touches) override {
        // Only a tap on the dimmed area, not on a card's background.
        CGPoint point = touches.front()->locationInView(this);
        for (auto* card : {card_.get(), cancelCard_.get()}) {
            if (card && !card->isHidden() && CGRectContainsPoint(card->frame(), point)) {
                return;
            }
        }
        if (auto owner = owner_.lock()) {
            owner->tapOutside();
        }
    }

private:
    std::weak_ptr<UIAlertController> owner_; // as for the action views
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UIView> cancelCard_;
    std::vector<std::shared_ptr<UILabel>> headers_;
    std::vector<std::shared_ptr<AlertActionView>> rows_;
    std::shared_ptr<AlertActionView> cancelRow_;
};

} // namespace

std::shared_ptr<UIAlertController>
UIAlertController::alertControllerWithTitle(std::optional<std::string> title,
                                            std::optional<std::string> message,
                                            UIAlertControllerStyle preferredStyle) {
    return std::make_shared<UIAlertController>(std::move(title), std::move(message),
                                               preferredStyle);
}

UIAlertController::UIAlertController(std::optional<std::string> title,
                                     std::optional<std::string> message,
                                     UIAlertControllerStyle preferredStyle)
    : alertTitle_(std::move(title))
    , message_(std::move(message))
    , style_(preferredStyle) {
    setModalPresentationStyle(preferredStyle == UIAlertControllerStyle::actionSheet
                                  ? UIModalPresentationStyle::popover
                                  : UIModalPresentationStyle::overFullScreen);
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    if (!action) {
        fatalError("addAction with no action");
    }
    if (action->style() == UIAlertActionStyle::cancel && cancelAction()) {
        fatalError("An alert can have only one cancel action");
    }
    actions_.push_back(action);
}

std::shared_ptr<UIAlertAction> UIAlertController::cancelAction() const {
    for (const auto& action : actions_) {
        if (action->style() == UIAlertActionStyle::cancel) {
            return action;
        }
    }
    return nullptr;
}

void UIAlertController::loadView() {
    auto view =
        std::make_shared<AlertView>(std::static_pointer_cast<UIAlertController>(sharedFromThis()));
    view->build();
    setView(view);
}

void UIAlertController::chooseAction(const std::shared_ptr<UIAlertAction>& action) {
    if (choosing_ || isBeingDismissed()) {
        return;
    }
    choosing_ = true;
    dismissViewControllerAnimated(true, [action] {
        if (action) {
            action->perform();
        }
    });
}

void UIAlertController::tapOutside() {
    if (style_ != UIAlertControllerStyle::actionSheet) {
        return;
    }
    auto cancel = cancelAction();
    if (cancel) {
        chooseAction(cancel);
    } else if (!choosing_) {
        choosing_ = true;
        dismissViewControllerAnimated(true);
    }
}
