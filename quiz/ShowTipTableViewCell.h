#pragma once

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <string>
#include <vector>

// The row that opens a sign's explanation. Its button only shows the offer: a tap selects the
// row, which the question page handles.
class ShowTipTableViewCell : public UITableViewCell {
public:
    ShowTipTableViewCell() = default;
    ShowTipTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<UIButton> button() const;

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
    void prepareForReuse() override;
    void setHighlighted(bool highlighted, bool animated) override;

private:
    void applyFont();

    std::weak_ptr<UIButton> button_;
};
