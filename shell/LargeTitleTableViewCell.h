#pragma once

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <vector>

// A section title of the main menu, in the bold large-title size of the moment it is loaded.
class LargeTitleTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UILabel> titleLabel;

    std::vector<NibOutlet> nibOutlets() override { return {outlet("titleLabel", titleLabel)}; }
    void awakeFromNib() override;
};
