#pragma once

#include "catalogue/Sign.h"

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class NSAttributedString;

// A sign's explanation: a header with the sign's number, a hairline, the name and the
// explanation paragraphs, and the link into the handbook app.
class TipTableViewCell : public UITableViewCell {
public:
    TipTableViewCell() = default;
    TipTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<UILabel> headerLabel() const;
    std::shared_ptr<UIButton> linkButton() const;
    std::shared_ptr<NSLayoutConstraint> separatorHeightConstraint() const;
    std::shared_ptr<UILabel> commentsLabel() const;

    void configureTip(const Sign& sign);

    // The explanation text of a sign at a font size: the name and the comment titles one point
    // larger and medium, small blank lines after them, the texts at the size.
    static NSAttributedString explanationText(const Sign& sign, CGFloat fontSize);

    std::vector<NibOutlet> nibOutlets() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

private:
    void applyFonts();

    std::weak_ptr<UILabel> headerLabel_;
    std::weak_ptr<UIButton> linkButton_;
    std::weak_ptr<NSLayoutConstraint> separatorHeightConstraint_;
    std::weak_ptr<UILabel> commentsLabel_;
};
