#pragma once

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <vector>

// A grouped row that is one button; the screen sets its title and action.
class ButtonGroupedTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UIButton> button;

    // The row's control answers touches; the row itself shows no selection.
    void awakeFromNib() override { setSelectionStyle(UITableViewCellSelectionStyle::none); }

    std::vector<NibOutlet> nibOutlets() override { return {outlet("button", button)}; }
};
