#include "platform/uikit/UITableViewCell.h"

#include "platform/uikit/CellContent.h"

#include <algorithm>

namespace {

UIColor selectedFill() {
    return UIColor::dynamicColor({0.820, 0.820, 0.839, 1}, {0.227, 0.227, 0.235, 1});
}

} // namespace

UITableViewCell::UITableViewCell() {
    setInsetsLayoutMarginsFromSafeArea(false);
}

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : style_(style)
    , reuseIdentifier_(std::move(reuseIdentifier)) {
    setInsetsLayoutMarginsFromSafeArea(false);
}

UITableViewCell::~UITableViewCell() = default;

const std::shared_ptr<UIView>& UITableViewCell::contentView() {
    // Made on first use: a view cannot take subviews before it is owned by a shared pointer.
    if (!contentView_) {
        contentView_ = makeCellContentView(*this);
    }
    return contentView_;
}

void UITableViewCell::setSelectionStyle(UITableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    updateSelectionAppearance();
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    highlighted_ = highlighted;
    updateSelectionAppearance();
}

void UITableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    selected_ = selected;
    updateSelectionAppearance();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

const std::shared_ptr<UIView>& UITableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        auto view = std::make_shared<UIView>();
        view->setBackgroundColor(selectedFill());
        setSelectedBackgroundView(view);
    }
    return selectedBackgroundView_;
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    if (!selectedBackgroundView_) {
        return;
    }
    selectedBackgroundView_->setHidden(true);
    insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    selectedBackgroundView_->setFrame(bounds());
    updateSelectionAppearance();
}

void UITableViewCell::updateSelectionAppearance() {
    bool show =
        (highlighted_ || selected_) && selectionStyle_ != UITableViewCellSelectionStyle::none;
    if (!show && !selectedBackgroundView_) {
        return;
    }
    const auto& view = selectedBackgroundView();
    view->setFrame(bounds());
    view->setHidden(!show);
}

void UITableViewCell::setSeparatorInset(UIEdgeInsets inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

void UITableViewCell::setSeparatorVisible(bool visible, const UIColor& color) {
    if (!visible) {
        if (separator_) {
            separator_->setHidden(true);
        }
        return;
    }
    if (!separator_) {
        separator_ = std::make_shared<UIView>();
        separator_->setUserInteractionEnabled(false);
        addSubview(separator_);
    }
    separator_->setBackgroundColor(color);
    separator_->setHidden(false);
    setNeedsLayout();
}

void UITableViewCell::prepareForReuse() {
}

void UITableViewCell::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(b);
    }
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(b);
    }
    if (separator_ && !separator_->isHidden()) {
        CGFloat scale = std::max<CGFloat>(1, traitCollection().displayScale);
        CGFloat height = 1 / scale;
        CGFloat left = separatorInset_.left;
        separator_->setFrame(
            {{left, b.size.height - height},
             {std::max<CGFloat>(0, b.size.width - left - separatorInset_.right), height}});
        const auto& views = subviews();
        if (views.empty() || views.back() != separator_) {
            bringSubviewToFront(separator_);
        }
    }
}
