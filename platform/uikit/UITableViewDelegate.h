#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIScrollViewDelegate.h"

#include <memory>

class UITableView;
class UIView;

// Let the table size the row, header or footer itself: from the constraints of its cell or
// view, measured at the table's width.
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// What a table asks and tells beyond its data. Every method has the platform's default.
class UITableViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual CGFloat heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return UITableViewAutomaticDimension;
    }
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView,
                                                           NSInteger section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView,
                                                           NSInteger section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) {
        (void)tableView, (void)section;
        return UITableViewAutomaticDimension;
    }
    virtual CGFloat heightForFooterInSection(UITableView& tableView, NSInteger section) {
        (void)tableView, (void)section;
        return UITableViewAutomaticDimension;
    }
    // A row that may not be highlighted is not selected by a tap either.
    virtual bool shouldHighlightRowAtIndexPath(UITableView& tableView,
                                               const NSIndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return true;
    }
    virtual void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
};
