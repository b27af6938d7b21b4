#include "ReadableTableViewController.h"

#include "platform/uikit/UITableView.h"

void ReadableTableViewController::updateLayout() {
    auto table = tableView();
    UIEdgeInsets margins = table->effectiveLayoutMargins();
    Layout current{margins.left, table->frame().size.width, margins.right};
    Layout previous = layout_;
    layout_ = current;
    if (current != previous) {
        reloadData();
    }
}

void ReadableTableViewController::traitCollectionDidChange(const UITraitCollection* previous) {
    UITableViewController::traitCollectionDidChange(previous);
    tableView()->setCellLayoutMarginsFollowReadableWidth(traitCollection().horizontalSizeClass ==
                                                         UIUserInterfaceSizeClass::regular);
}

void ReadableTableViewController::viewDidLayoutSubviews() {
    UITableViewController::viewDidLayoutSubviews();
    updateLayout();
}

void ReadableTableViewController::viewLayoutMarginsDidChange() {
    UITableViewController::viewLayoutMarginsDidChange();
    updateLayout();
}
