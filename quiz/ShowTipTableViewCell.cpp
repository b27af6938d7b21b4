#include "quiz/ShowTipTableViewCell.h"

#include "quiz/QuestionFontSize.h"
#include "quiz/RequiredOutlet.h"

#include "platform/uikit/UILabel.h"
#include "ui/HighlightAnimations.h"

ShowTipTableViewCell::ShowTipTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
}

std::shared_ptr<UIButton> ShowTipTableViewCell::button() const {
    return requiredOutlet(button_, "ShowTipTableViewCell", "button");
}

std::vector<NibOutlet> ShowTipTableViewCell::nibOutlets() {
    return {outlet("button", button_)};
}

void ShowTipTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    applyFont();
}

void ShowTipTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    applyFont();
}

void ShowTipTableViewCell::applyFont() {
    if (auto title = button()->titleLabel()) {
        title->setFont(UIFont::systemFontOfSize(questionFontSize(), UIFontWeightRegular));
    }
}

void ShowTipTableViewCell::setHighlighted(bool highlighted, bool animated) {
    UITableViewCell::setHighlighted(highlighted, animated);
    animateHighlightAlpha(button(), highlighted, 0.4);
}
