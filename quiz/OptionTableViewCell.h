#pragma once

#include "quiz/OptionState.h"

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <string>
#include <vector>

// One choice of a question page: its text on a rounded background coloured by the answer state,
// which fades and shrinks while pressed.
class OptionTableViewCell : public UITableViewCell {
public:
    OptionTableViewCell() = default;
    OptionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<UIView> buttonView() const;
    std::shared_ptr<UILabel> optionTextLabel() const;

    void setState(OptionState state);

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
    void prepareForReuse() override;
    void setHighlighted(bool highlighted, bool animated) override;

private:
    void applyFont();

    std::weak_ptr<UIView> buttonView_;
    std::weak_ptr<UILabel> optionTextLabel_;
};
