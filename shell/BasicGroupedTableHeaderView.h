#pragma once

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include <memory>
#include <vector>

// A grouped section's header text; the screen sets it.
class BasicGroupedTableHeaderView : public UITableViewHeaderFooterView {
public:
    using UITableViewHeaderFooterView::UITableViewHeaderFooterView;

    std::weak_ptr<UILabel> titleLabel;

    std::vector<NibOutlet> nibOutlets() override { return {outlet("titleLabel", titleLabel)}; }
};
