#include "platform/uikit/UICollectionViewCell.h"

#include "platform/uikit/CellContent.h"

const std::shared_ptr<UIView>& UICollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = makeCellContentView(*this);
    }
    return contentView_;
}
