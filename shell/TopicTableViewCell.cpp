#include "shell/TopicTableViewCell.h"

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "ui/AppColors.h"

std::vector<NibOutlet> TopicTableViewCell::nibOutlets() {
    return {outlet("iconImageView", iconImageView),
            outlet("iconView", iconView),
            outlet("lineView", lineView),
            outlet("titleLabel", titleLabel),
            outlet("separatorView", separatorView),
            outlet("separatorHeightConstraint", separatorHeightConstraint)};
}

void TopicTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    // The row answers no touch of its own: only the part rows below it can be tapped.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    iconView.lock()->layer().setCornerRadius(17.5);
    separatorHeightConstraint.lock()->setConstant(1 / UIScreen::mainScreen()->scale());
}

void TopicTableViewCell::setCompleted(bool completed) {
    iconImageView.lock()->setImage(
        UIImage::imageNamed(completed ? "ImageCheckmark" : "ImageCircle"));
    UIColor colour = completed ? appGreenColor() : UIColor::systemGray3Color();
    iconView.lock()->setBackgroundColor(colour);
    lineView.lock()->setBackgroundColor(colour);
}
