#pragma once

#include "platform/uikit/NibConnectable.h"
#include "platform/uikit/UIView.h"

#include <memory>
#include <string>

enum class UITableViewCellStyle { defaultStyle, value1, value2, subtitle };
enum class UITableViewCellSelectionStyle { none, blue, gray, defaultStyle };

// One row of a table. Content goes into `contentView`, which always fills the cell, so that
// constraints inside it give the cell its height when the table measures it.
class UITableViewCell : public UIView, public NibConnectable {
public:
    UITableViewCell();
    UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
    ~UITableViewCell() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // The table sets it on cells it creates for an identifier.
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    UITableViewCellStyle style() const { return style_; }

    // Created with the cell; subviews of a cell's content belong here.
    const std::shared_ptr<UIView>& contentView();

    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style);
    bool isHighlighted() const { return highlighted_; }
    // The table calls these when a finger goes down on the row or leaves it, and on selection.
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);

    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    // Shown under the content while the row is highlighted or selected (unless the selection
    // style is none); a grey fill unless set.
    const std::shared_ptr<UIView>& selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset);

    // Before the table hands a reused cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;

    // For the table: the hairline at the bottom of the row.
    void setSeparatorVisible(bool visible, const UIColor& color);

private:
    void updateSelectionAppearance();

    UITableViewCellStyle style_ = UITableViewCellStyle::defaultStyle;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    std::shared_ptr<UIView> separator_;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::defaultStyle;
    bool highlighted_ = false;
    bool selected_ = false;
    UIEdgeInsets separatorInset_{0, 16, 0, 0};
};
