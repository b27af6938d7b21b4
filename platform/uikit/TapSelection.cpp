#include "platform/uikit/TapSelection.h"

#include "platform/uikit/UIView.h"

void TapSelection::setHighlighted(std::optional<NSIndexPath> indexPath) {
    if (highlighted_ == indexPath) {
        return;
    }
    if (highlighted_) {
        list_.showCellHighlighted(*highlighted_, false);
    }
    highlighted_ = std::move(indexPath);
    if (highlighted_) {
        list_.showCellHighlighted(*highlighted_, true);
    }
}

bool TapSelection::takesTouches(const NSIndexPath& indexPath) const {
    // A cell with interaction off lets the touch through to the list view, which must not
    // treat it as a press on the row or item.
    UIView* cell = list_.cellViewAt(indexPath);
    return !cell || cell->isUserInteractionEnabled();
}

void TapSelection::touchBegan(const UITouch& touch, bool allowsSelection) {
    if (!allowsSelection) {
        return;
    }
    auto path = list_.indexPathUnderTouch(touch);
    if (!path || !takesTouches(*path) || !list_.delegateShouldHighlight(*path)) {
        return;
    }
    setHighlighted(path);
}

void TapSelection::touchEnded(const UITouch& touch) {
    auto pressed = highlighted_;
    setHighlighted(std::nullopt);
    if (!pressed || list_.indexPathUnderTouch(touch) != pressed || !takesTouches(*pressed)) {
        return;
    }
    if (selected_ && selected_ != pressed) {
        NSIndexPath previous = *selected_;
        selected_.reset();
        list_.showCellSelected(previous, false);
        list_.tellDelegate(previous, false);
    }
    selected_ = pressed;
    list_.showCellSelected(*pressed, true);
    list_.tellDelegate(*pressed, true);
}
