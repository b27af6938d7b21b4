#include "platform/uikit/UITableViewController.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/UIScreen.h"

UITableViewController::UITableViewController(UITableViewStyle style)
    : style_(style) {
}

UITableViewController::~UITableViewController() = default;

std::shared_ptr<UITableView> UITableViewController::tableView() {
    auto table = std::dynamic_pointer_cast<UITableView>(view());
    if (!table) {
        fatalError("a table view controller's view is not a table view");
    }
    return table;
}

void UITableViewController::loadView() {
    auto table = std::make_shared<UITableView>(CGRect{{0, 0}, UIScreenDefaultSize}, style_);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    auto self = std::dynamic_pointer_cast<UITableViewController>(sharedFromThis());
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    setView(table);
}

void UITableViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!clearsSelection_) {
        return;
    }
    auto table = tableView();
    if (auto selected = table->indexPathForSelectedRow()) {
        table->deselectRowAtIndexPath(*selected, animated);
    }
}

NSInteger UITableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 0;
}

std::shared_ptr<UITableViewCell>
UITableViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    fatalError("the table view controller has no cell for row " + std::to_string(indexPath.row()) +
               ": override cellForRowAtIndexPath");
}
