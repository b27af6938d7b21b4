#pragma once

#include "platform/uikit/NibConnectable.h"
#include "platform/uikit/UIView.h"

#include <memory>
#include <string>

// A section header or footer that a table reuses by identifier, as it reuses cells.
class UITableViewHeaderFooterView : public UIView, public NibConnectable {
public:
    UITableViewHeaderFooterView() = default;
    explicit UITableViewHeaderFooterView(std::string reuseIdentifier)
        : reuseIdentifier_(std::move(reuseIdentifier)) {}

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    // Created with the view; it always fills it.
    const std::shared_ptr<UIView>& contentView();

    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
};
