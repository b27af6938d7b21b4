#include "platform/uikit/UIButton.h"

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {

// How strongly a system button's content fades while a finger is on it.
constexpr CGFloat systemHighlightAlpha = 0.2;
// The size of a button with neither title nor image, as on the platform.
constexpr CGSize emptySize{30, 34};

} // namespace

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    return std::make_shared<UIButton>(type);
}

UIButton::UIButton()
    : UIButton(UIButtonType::custom) {
}

UIButton::UIButton(UIButtonType type)
    : type_(type) {
}

UIButton::~UIButton() = default;

void UIButton::setTitle(std::optional<std::string> title, unsigned state) {
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
    updateContent();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const {
    return lookup(titles_, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, unsigned state) {
    if (color) {
        titleColors_[state] = *color;
    } else {
        titleColors_.erase(state);
    }
    updateContent();
}

std::optional<UIColor> UIButton::titleColorForState(unsigned state) const {
    return lookup(titleColors_, state);
}

void UIButton::setImage(std::shared_ptr<UIImage> image, unsigned state) {
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    updateContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(unsigned state) const {
    return lookup(images_, state).value_or(nullptr);
}

UIColor UIButton::currentTitleColor() const {
    unsigned s = state();
    if (auto it = titleColors_.find(s); it != titleColors_.end()) {
        return it->second;
    }
    if (type_ == UIButtonType::system) {
        if (s & UIControlStateDisabled) {
            return UIColor::tertiaryLabelColor();
        }
        auto base = lookup(titleColors_, UIControlStateNormal).value_or(tintColor());
        if (s & UIControlStateHighlighted) {
            return base.colorWithAlphaComponent(base.light().alpha * systemHighlightAlpha);
        }
        return base;
    }
    return lookup(titleColors_, s).value_or(UIColor::whiteColor());
}

std::shared_ptr<UILabel> UIButton::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<UILabel>();
        titleLabel_->setUserInteractionEnabled(false);
        titleLabel_->setFont(UIFont::systemFontOfSize(15));
        titleLabel_->setNumberOfLines(1);
        titleLabel_->setHidden(true);
        addSubview(titleLabel_);
        updateContent();
    }
    return titleLabel_;
}

std::shared_ptr<UIImageView> UIButton::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<UIImageView>();
        imageView_->setUserInteractionEnabled(false);
        imageView_->setHidden(true);
        insertSubview(imageView_, 0);
        updateContent();
    }
    return imageView_;
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
    if (insets == contentInsets_) {
        return;
    }
    contentInsets_ = insets;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void UIButton::setImageTitleSpacing(CGFloat spacing) {
    if (spacing == spacing_) {
        return;
    }
    spacing_ = spacing;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void UIButton::updateContent() {
    auto title = currentTitle();
    auto image = currentImage();
    if (title && !titleLabel_) {
        titleLabel();
    }
    if (image && !imageView_) {
        imageView();
    }
    if (titleLabel_) {
        titleLabel_->setText(title.value_or(""));
        titleLabel_->setTextColor(currentTitleColor());
        titleLabel_->setHidden(!title || title->empty());
    }
    if (imageView_) {
        imageView_->setImage(image);
        imageView_->setHidden(!image);
        bool dim = type_ == UIButtonType::system && isHighlighted();
        imageView_->setAlpha(dim ? systemHighlightAlpha : 1);
    }
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

CGSize UIButton::titleSize() const {
    if (!titleLabel_ || titleLabel_->isHidden()) {
        return CGSizeZero;
    }
    return titleLabel_->intrinsicContentSize();
}

CGSize UIButton::imageSize() const {
    if (!imageView_ || imageView_->isHidden() || !imageView_->image()) {
        return CGSizeZero;
    }
    return imageView_->image()->size();
}

CGSize UIButton::intrinsicContentSize() const {
    CGSize title = titleSize();
    CGSize image = imageSize();
    if (title == CGSizeZero && image == CGSizeZero) {
        return emptySize;
    }
    CGFloat gap = title.width > 0 && image.width > 0 ? spacing_ : 0;
    return {std::ceil(image.width + gap + title.width) + contentInsets_.left + contentInsets_.right,
            std::ceil(std::max(image.height, title.height)) + contentInsets_.top +
                contentInsets_.bottom};
}

CGSize UIButton::sizeThatFits(CGSize) const {
    return intrinsicContentSize();
}

void UIButton::layoutSubviews() {
    UIControl::layoutSubviews();
    CGRect area = UIEdgeInsetsInsetRect(bounds(), contentInsets_);
    CGSize title = titleSize();
    CGSize image = imageSize();
    CGFloat gap = title.width > 0 && image.width > 0 ? spacing_ : 0;
    // Image then title, centred together; the title gives way when space is short.
    title.width = std::max<CGFloat>(0, std::min(title.width, area.size.width - image.width - gap));
    CGFloat x = area.origin.x + (area.size.width - (image.width + gap + title.width)) / 2;
    CGFloat midY = area.origin.y + area.size.height / 2;
    if (imageView_) {
        imageView_->setFrame(CGRectMake(x, midY - image.height / 2, image.width, image.height));
    }
    if (titleLabel_) {
        titleLabel_->setFrame(
            CGRectMake(x + image.width + gap, midY - title.height / 2, title.width, title.height));
    }
}

void UIButton::stateDidChange() {
    UIControl::stateDidChange();
    updateContent();
}

void UIButton::tintColorDidChange() {
    UIControl::tintColorDidChange();
    if (type_ == UIButtonType::system) {
        updateContent();
    }
}

void UIButton::didTapInside() {
    sendActionsForControlEvents(UIControlEventPrimaryActionTriggered);
}
