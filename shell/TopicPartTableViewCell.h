#pragma once

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <vector>

// A part row of the practice list: the topic's line, the part's title, how many of its signs
// are learned out of how many, and on the topic's last part the arrow that ends the line.
class TopicPartTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UIView> lineView;
    std::weak_ptr<UIImageView> arrowImageView;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UILabel> correctCountLabel;
    std::weak_ptr<UILabel> questionsCountLabel;
    std::weak_ptr<UIView> highlightView;
    std::weak_ptr<UIView> separatorView;
    std::weak_ptr<NSLayoutConstraint> separatorHeightConstraint;

    void setCompleted(bool completed);
    void setCounts(long correctCount, long questionsCount);

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
    void setHighlighted(bool highlighted, bool animated) override;
};
