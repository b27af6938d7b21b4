#pragma once

#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <optional>
#include <vector>

// A large rounded tile of the main menu in a colour of its own: title, icon, a counter with its
// two-line text, and a short call to action. It fades and shrinks a little while pressed.
class BasicTileTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    std::weak_ptr<UIView> tileView;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UIImageView> iconImageView;
    std::weak_ptr<UIStackView> counterStackView;
    std::weak_ptr<UILabel> counterValueLabel;
    std::weak_ptr<UILabel> counterPercentLabel;
    std::weak_ptr<UILabel> counterTextLabel;
    std::weak_ptr<UILabel> accessoryTextLabel;

    // Shows the value (with a percent sign when `percent` is true); no flag hides the counter.
    void setCounter(long value, std::optional<bool> percent);

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
    void setHighlighted(bool highlighted, bool animated) override;
};
