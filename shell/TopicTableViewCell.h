#pragma once

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <vector>

// A topic row of the practice list, also its closing row: a completion icon on a round
// background, the topic's line and the title.
class TopicTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UIImageView> iconImageView;
    std::weak_ptr<UIView> iconView;
    std::weak_ptr<UIView> lineView;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UIView> separatorView;
    std::weak_ptr<NSLayoutConstraint> separatorHeightConstraint;

    // The check on green, or the empty circle on grey.
    void setCompleted(bool completed);

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
};
