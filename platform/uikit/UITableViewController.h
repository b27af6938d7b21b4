#pragma once

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

#include <memory>

// A screen whose view is a table, and which is that table's data source and delegate.
// Subclasses answer the table's questions; by default the table has no rows.
class UITableViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
public:
    explicit UITableViewController(UITableViewStyle style = UITableViewStyle::plain);
    ~UITableViewController() override;

    UITableViewStyle style() const { return style_; }
    // The view, loaded on first use.
    std::shared_ptr<UITableView> tableView();
    // Whether the selected row is deselected each time the screen is about to appear.
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;

private:
    UITableViewStyle style_;
    bool clearsSelection_ = true;
};
