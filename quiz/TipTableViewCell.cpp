#include "quiz/TipTableViewCell.h"

#include "quiz/QuestionFontSize.h"
#include "quiz/RequiredOutlet.h"

#include "platform/uikit/NSMutableAttributedString.h"
#include "platform/uikit/UIScreen.h"

#include <string>

TipTableViewCell::TipTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
}

std::shared_ptr<UILabel> TipTableViewCell::headerLabel() const {
    return requiredOutlet(headerLabel_, "TipTableViewCell", "headerLabel");
}

std::shared_ptr<UIButton> TipTableViewCell::linkButton() const {
    return requiredOutlet(linkButton_, "TipTableViewCell", "linkButton");
}

std::shared_ptr<NSLayoutConstraint> TipTableViewCell::separatorHeightConstraint() const {
    return requiredOutlet(separatorHeightConstraint_, "TipTableViewCell",
                          "separatorHeightConstraint");
}

std::shared_ptr<UILabel> TipTableViewCell::commentsLabel() const {
    return requiredOutlet(commentsLabel_, "TipTableViewCell", "commentsLabel");
}

std::vector<NibOutlet> TipTableViewCell::nibOutlets() {
    return {outlet("headerLabel", headerLabel_), outlet("linkButton", linkButton_),
            outlet("separatorHeightConstraint", separatorHeightConstraint_),
            outlet("commentsLabel", commentsLabel_)};
}

void TipTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    separatorHeightConstraint()->setConstant(1 / UIScreen::mainScreen()->scale());
    applyFonts();
}

void TipTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    applyFonts();
}

void TipTableViewCell::applyFonts() {
    CGFloat size = questionFontSize();
    headerLabel()->setFont(UIFont::systemFontOfSize(size, UIFontWeightMedium));
    if (auto title = linkButton()->titleLabel()) {
        title->setFont(UIFont::systemFontOfSize(size, UIFontWeightRegular));
    }
}

void TipTableViewCell::configureTip(const Sign& sign) {
    headerLabel()->setText("Знак " + std::string(sign.id));
    commentsLabel()->setAttributedText(explanationText(sign, questionFontSize()));
}

NSAttributedString TipTableViewCell::explanationText(const Sign& sign, CGFloat fontSize) {
    const NSAttributes heading{
        {NSFontAttributeName, UIFont::systemFontOfSize(fontSize + 1, UIFontWeightMedium)}};
    const NSAttributes spacing{
        {NSFontAttributeName, UIFont::systemFontOfSize(6, UIFontWeightRegular)}};
    const NSAttributes body{
        {NSFontAttributeName, UIFont::systemFontOfSize(fontSize, UIFontWeightRegular)}};

    NSMutableAttributedString text;
    auto append = [&text](std::string_view piece, const NSAttributes& attributes) {
        text.appendAttributedString(NSAttributedString(piece, attributes));
    };
    append(sign.name, heading);
    append("\n\n", spacing);
    for (const Comment& comment : sign.comments) {
        if (comment.title) {
            append(*comment.title, heading);
            append("\n\n", spacing);
        }
        if (comment.text) {
            append(std::string(*comment.text) + "\n\n", body);
        }
    }
    // Whatever came last ended with the two line breaks that separate it from a next part.
    text.deleteCharactersInRange(NSMakeRange(text.length() - 2, 2));
    return text;
}
