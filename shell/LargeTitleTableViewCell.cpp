#include "shell/LargeTitleTableViewCell.h"

#include "platform/uikit/UIFont.h"

void LargeTitleTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    // A title, not a control: a tap on it shows nothing.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel.lock()->setFont(UIFont::systemFontOfSize(
        UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle).pointSize(),
        UIFontWeightBold));
}
