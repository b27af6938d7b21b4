#include "shell/TopicPartTableViewCell.h"

#include "platform/uikit/UIScreen.h"
#include "ui/AppColors.h"
#include "ui/HighlightAnimations.h"

#include <string>

std::vector<NibOutlet> TopicPartTableViewCell::nibOutlets() {
    return {outlet("lineView", lineView),
            outlet("arrowImageView", arrowImageView),
            outlet("titleLabel", titleLabel),
            outlet("correctCountLabel", correctCountLabel),
            outlet("questionsCountLabel", questionsCountLabel),
            outlet("highlightView", highlightView),
            outlet("separatorView", separatorView),
            outlet("separatorHeightConstraint", separatorHeightConstraint)};
}

void TopicPartTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    // The row shows a press by dimming its highlight view, not by the grey selection fill.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    separatorHeightConstraint.lock()->setConstant(1 / UIScreen::mainScreen()->scale());
}

void TopicPartTableViewCell::setCompleted(bool completed) {
    UIColor colour = completed ? appGreenColor() : UIColor::systemGray3Color();
    arrowImageView.lock()->setTintColor(colour);
    lineView.lock()->setBackgroundColor(colour);
}

void TopicPartTableViewCell::setCounts(long correctCount, long questionsCount) {
    correctCountLabel.lock()->setText(std::to_string(correctCount));
    questionsCountLabel.lock()->setText(std::to_string(questionsCount));
}

void TopicPartTableViewCell::setHighlighted(bool highlighted, bool animated) {
    UITableViewCell::setHighlighted(highlighted, animated);
    animateHighlightAlpha(highlightView.lock(), highlighted, 0.3);
}
