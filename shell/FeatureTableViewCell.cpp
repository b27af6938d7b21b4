#include "shell/FeatureTableViewCell.h"

#include "platform/uikit/UIScreen.h"
#include "ui/HighlightAnimations.h"

std::vector<NibOutlet> FeatureTableViewCell::nibOutlets() {
    return {outlet("iconImageView", iconImageView),
            outlet("titleLabel", titleLabel),
            outlet("subtitleLabel", subtitleLabel),
            outlet("highlightView", highlightView),
            outlet("separatorView", separatorView),
            outlet("separatorHeightConstraint", separatorHeightConstraint)};
}

void FeatureTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    // The row shows a press by dimming, not by the grey selection fill.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    separatorHeightConstraint.lock()->setConstant(1 / UIScreen::mainScreen()->scale());
}

void FeatureTableViewCell::setHighlighted(bool highlighted, bool animated) {
    UITableViewCell::setHighlighted(highlighted, animated);
    animateHighlightAlpha(highlightView.lock(), highlighted, 0.4);
}
