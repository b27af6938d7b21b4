#include "platform/uikit/UISwitch.h"

namespace {

constexpr CGFloat thumbInset = 2;
constexpr double toggleDuration = 0.25;

} // namespace

UISwitch::UISwitch()
    : UISwitch(CGRectMake(0, 0, size.width, size.height)) {
}

UISwitch::UISwitch(CGRect frame)
    : UIControl({frame.origin, size}) {
    // The switch has one size; layout must neither stretch nor squeeze it.
    for (auto axis : {UILayoutConstraintAxis::horizontal, UILayoutConstraintAxis::vertical}) {
        setContentHuggingPriority(UILayoutPriorityRequired, axis);
        setContentCompressionResistancePriority(UILayoutPriorityRequired, axis);
    }
    build();
}

void UISwitch::build() {
    track_ = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    track_->setUserInteractionEnabled(false);
    track_->layer().setCornerRadius(size.height / 2);
    CGFloat diameter = size.height - 2 * thumbInset;
    thumb_ = std::make_shared<UIView>(CGRectMake(thumbInset, thumbInset, diameter, diameter));
    thumb_->setUserInteractionEnabled(false);
    thumb_->layer().setCornerRadius(diameter / 2);
    addSubview(track_);
    addSubview(thumb_);
    updateAppearance(false);
}

void UISwitch::layoutSubviews() {
    UIControl::layoutSubviews();
    UIView::performWithoutAnimation([&] {
        track_->setFrame(CGRectMake((bounds().size.width - size.width) / 2,
                                    (bounds().size.height - size.height) / 2, size.width,
                                    size.height));
    });
    updateAppearance(false);
}

void UISwitch::setOn(bool on, bool animated) {
    if (on == on_) {
        return;
    }
    on_ = on;
    updateAppearance(animated);
}

void UISwitch::setOnTintColor(std::optional<UIColor> color) {
    onTint_ = std::move(color);
    updateAppearance(false);
}

void UISwitch::setThumbTintColor(std::optional<UIColor> color) {
    thumbTint_ = std::move(color);
    updateAppearance(false);
}

void UISwitch::updateAppearance(bool animated) {
    CGRect track = track_->frame();
    CGFloat diameter = size.height - 2 * thumbInset;
    CGFloat x = on_ ? CGRectGetMaxX(track) - thumbInset - diameter : track.origin.x + thumbInset;
    auto apply = [&] {
        track_->setBackgroundColor(on_ ? onTint_.value_or(UIColor::systemGreenColor())
                                       : UIColor::systemGray5Color());
        thumb_->setBackgroundColor(thumbTint_.value_or(UIColor::whiteColor()));
        thumb_->setFrame(CGRectMake(x, track.origin.y + thumbInset, diameter, diameter));
        setAlpha(isEnabled() ? 1 : 0.5);
    };
    if (animated) {
        UIView::animateWithDuration(toggleDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
                                    apply);
    } else {
        UIView::performWithoutAnimation(apply);
    }
}

void UISwitch::didTapInside() {
    setOn(!on_, true);
    sendActionsForControlEvents(UIControlEventValueChanged | UIControlEventPrimaryActionTriggered);
}

void UISwitch::stateDidChange() {
    UIControl::stateDidChange();
    updateAppearance(false);
}
