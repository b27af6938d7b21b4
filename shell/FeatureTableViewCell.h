#pragma once

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <vector>

// An icon row of the main menu with a title, a two-line subtitle and its own hairline; it dims
// while pressed.
class FeatureTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UIImageView> iconImageView;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UILabel> subtitleLabel;
    std::weak_ptr<UIView> highlightView;
    std::weak_ptr<UIView> separatorView;
    std::weak_ptr<NSLayoutConstraint> separatorHeightConstraint;

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
    void setHighlighted(bool highlighted, bool animated) override;
};
