#pragma once

#include "platform/uikit/NibConnectable.h"
#include "platform/uikit/UIView.h"

#include <memory>
#include <string>

// One item of a collection view. Content goes into `contentView`, which always fills the cell.
class UICollectionViewCell : public UIView, public NibConnectable {
public:
    UICollectionViewCell() = default;
    ~UICollectionViewCell() override = default;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    const std::shared_ptr<UIView>& contentView();

    bool isHighlighted() const { return highlighted_; }
    // The collection view calls it when a finger goes down on the item or leaves it.
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }

    // Before the collection view hands a reused cell out again.
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    bool highlighted_ = false;
    bool selected_ = false;
};
