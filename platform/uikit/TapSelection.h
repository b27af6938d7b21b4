#pragma once

#include "platform/uikit/NSIndexPath.h"

#include <optional>

class UITouch;
class UIView;

// Press to highlight, lift to select, as tables and collection views share it. A touch on the
// content highlights the row or item under it, when selection is allowed, its cell takes
// touches and the delegate agrees; lifting the finger on the same one deselects the one
// selected before, selects it, and tells the delegate of both. Part of its list view.
class TapSelection {
public:
    // What the table or collection view does for it.
    class List {
    public:
        virtual std::optional<NSIndexPath> indexPathUnderTouch(const UITouch& touch) = 0;
        // The cell on screen for a row or item, as a view; null when it has none.
        virtual UIView* cellViewAt(const NSIndexPath& indexPath) const = 0;
        virtual void showCellHighlighted(const NSIndexPath& indexPath, bool highlighted) = 0;
        virtual void showCellSelected(const NSIndexPath& indexPath, bool selected) = 0;
        virtual bool delegateShouldHighlight(const NSIndexPath& indexPath) = 0;
        virtual void tellDelegate(const NSIndexPath& indexPath, bool selected) = 0;

    protected:
        ~List() = default;
    };

    explicit TapSelection(List& list)
        : list_(list) {}

    const std::optional<NSIndexPath>& selected() const { return selected_; }
    const std::optional<NSIndexPath>& highlighted() const { return highlighted_; }
    // The records alone: the caller sees to the cells.
    void setSelected(std::optional<NSIndexPath> indexPath) { selected_ = std::move(indexPath); }
    void forgetHighlight() { highlighted_.reset(); }
    // Moves the highlight, and the cells' with it.
    void setHighlighted(std::optional<NSIndexPath> indexPath);

    void touchBegan(const UITouch& touch, bool allowsSelection);
    void touchEnded(const UITouch& touch);
    void touchCancelled() { setHighlighted(std::nullopt); }

private:
    bool takesTouches(const NSIndexPath& indexPath) const;

    List& list_;
    std::optional<NSIndexPath> selected_;
    std::optional<NSIndexPath> highlighted_;
};
