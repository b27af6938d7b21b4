#pragma once

#include "platform/uikit/NSIndexPath.h"

#include <memory>

class UITableView;
class UITableViewCell;

// Where a table gets its rows. The table holds it weakly.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;

    virtual NSInteger numberOfSectionsInTableView(UITableView& tableView) {
        (void)tableView;
        return 1;
    }
    virtual NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) = 0;
    // A cell from dequeueReusableCellWithIdentifier, configured for the row. Never null.
    virtual std::shared_ptr<UITableViewCell>
    cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) = 0;
};
