#include "quiz/OptionTableViewCell.h"

#include "quiz/QuestionFontSize.h"
#include "quiz/RequiredOutlet.h"

#include "ui/AppColors.h"
#include "ui/HighlightAnimations.h"

OptionTableViewCell::OptionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
}

std::shared_ptr<UIView> OptionTableViewCell::buttonView() const {
    return requiredOutlet(buttonView_, "OptionTableViewCell", "buttonView");
}

std::shared_ptr<UILabel> OptionTableViewCell::optionTextLabel() const {
    return requiredOutlet(optionTextLabel_, "OptionTableViewCell", "optionTextLabel");
}

std::vector<NibOutlet> OptionTableViewCell::nibOutlets() {
    return {outlet("buttonView", buttonView_), outlet("optionTextLabel", optionTextLabel_)};
}

void OptionTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    applyFont();
    auto background = buttonView();
    background->layer().setCornerRadius(12);
    background->setClipsToBounds(true);
    background->layer().setCornerCurve(kCACornerCurveContinuous);
}

void OptionTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    applyFont();
}

void OptionTableViewCell::applyFont() {
    optionTextLabel()->setFont(UIFont::systemFontOfSize(questionFontSize(), UIFontWeightRegular));
}

void OptionTableViewCell::setState(OptionState state) {
    auto background = buttonView();
    auto label = optionTextLabel();
    switch (state) {
    case OptionState::neutral:
        background->setBackgroundColor(UIColor::secondarySystemBackgroundColor());
        label->setTextColor(UIColor::labelColor());
        break;
    case OptionState::correct:
        background->setBackgroundColor(appGreenColor());
        label->setTextColor(UIColor::whiteColor());
        break;
    case OptionState::wrong:
        background->setBackgroundColor(appRedColor());
        label->setTextColor(UIColor::whiteColor());
        break;
    }
}

void OptionTableViewCell::setHighlighted(bool highlighted, bool animated) {
    UITableViewCell::setHighlighted(highlighted, animated);
    auto background = buttonView();
    animateHighlightAlpha(background, highlighted, 0.5);
    animateHighlightScale(background, highlighted, 0.97);
}
