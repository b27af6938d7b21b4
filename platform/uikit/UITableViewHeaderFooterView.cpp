#include "platform/uikit/UITableViewHeaderFooterView.h"

#include "platform/uikit/CellContent.h"

const std::shared_ptr<UIView>& UITableViewHeaderFooterView::contentView() {
    if (!contentView_) {
        contentView_ = makeCellContentView(*this);
    }
    return contentView_;
}
