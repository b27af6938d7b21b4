#pragma once

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <vector>

// A grouped row with a title and a switch; the screen sets both.
class SwitchGroupedTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UISwitch> valueSwitch;

    // The row's control answers touches; the row itself shows no selection.
    void awakeFromNib() override { setSelectionStyle(UITableViewCellSelectionStyle::none); }

    std::vector<NibOutlet> nibOutlets() override {
        return {outlet("titleLabel", titleLabel), outlet("valueSwitch", valueSwitch)};
    }
};
