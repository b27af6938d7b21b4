#pragma once

#include "platform/uikit/UITableViewController.h"

// A table screen whose rows are sized from its margins and width: its cells follow the readable
// column in regular width, and it rebuilds its rows whenever the table's left margin, width or
// right margin changes, and only then.
class ReadableTableViewController : public UITableViewController {
public:
    struct Layout {
        CGFloat leftMargin = 0;
        CGFloat width = 0;
        CGFloat rightMargin = 0;
        bool operator==(const Layout&) const = default;
    };

    // Builds the rows anew.
    virtual void reloadData() = 0;

    const Layout& layout() const { return layout_; }
    void setLayout(Layout layout) { layout_ = layout; }
    // Rebuilds when the table's left margin, width or right margin changed since the last pass.
    void updateLayout();

    void traitCollectionDidChange(const UITraitCollection* previous) override;
    void viewDidLayoutSubviews() override;
    void viewLayoutMarginsDidChange() override;

protected:
    ReadableTableViewController()
        : UITableViewController(UITableViewStyle::plain) {}

private:
    Layout layout_;
};
