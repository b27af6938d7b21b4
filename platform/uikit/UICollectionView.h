#pragma once

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/TapSelection.h"
#include "platform/uikit/UICollectionViewCell.h"
#include "platform/uikit/UICollectionViewDataSource.h"
#include "platform/uikit/UICollectionViewDelegate.h"
#include "platform/uikit/UICollectionViewFlowLayout.h"
#include "platform/uikit/UIScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

enum UICollectionViewScrollPosition : unsigned {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1 << 0,
    UICollectionViewScrollPositionCenteredVertically = 1 << 1,
    UICollectionViewScrollPositionBottom = 1 << 2,
    UICollectionViewScrollPositionLeft = 1 << 3,
    UICollectionViewScrollPositionCenteredHorizontally = 1 << 4,
    UICollectionViewScrollPositionRight = 1 << 5,
};

class UINib;

// Items placed by a flow layout. Only the items on screen have cells; an item that scrolls
// away gives its cell back for reuse under its identifier.
class UICollectionView : public UIScrollView, private TapSelection::List {
public:
    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>()>;

    // With a flow layout of its own (as an interface file makes it).
    UICollectionView();
    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewFlowLayout> layout);
    ~UICollectionView() override;

    const std::shared_ptr<UICollectionViewFlowLayout>& collectionViewLayout() const {
        return layout_;
    }

    std::weak_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_; }
    void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
    std::weak_ptr<UICollectionViewDelegate> delegate() const { return collectionDelegate_; }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    void registerClass(CellFactory factory, const std::string& identifier);
    // The nib's top level must hold the cell.
    void registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier);
    template <class Cell> void registerClass(const std::string& identifier) {
        registerClass([] { return std::make_shared<Cell>(); }, identifier);
    }
    // A reused cell (after its prepareForReuse) or a new one. An identifier nobody registered
    // is a fatal error.
    std::shared_ptr<UICollectionViewCell>
    dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                           const NSIndexPath& indexPath);

    // Asks the data source and the layout again for everything; drops the selection.
    void reloadData();
    void scrollToItemAtIndexPath(const NSIndexPath& indexPath, unsigned scrollPosition,
                                 bool animated);

    NSInteger numberOfSections();
    NSInteger numberOfItemsInSection(NSInteger section);
    // In content coordinates; CGRectZero for an item the collection view does not have.
    CGRect frameForItemAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell) const;
    std::shared_ptr<UICollectionViewCell>
    cellForItemAtIndexPath(const NSIndexPath& indexPath) const;
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleItems() const;
    std::vector<NSIndexPath> indexPathsForSelectedItems() const;
    void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void contentTouchBegan(const UITouch& touch) override;
    void contentTouchEnded(const UITouch& touch) override;
    void contentTouchCancelled(const UITouch& touch) override;

private:
    friend class UICollectionViewFlowLayout;

    void loadCounts();
    void ensureLayout();
    void layoutVisibleItems();
    std::shared_ptr<UICollectionViewCell> makeCell(const NSIndexPath& indexPath);
    void enqueue(const std::shared_ptr<UICollectionViewCell>& cell);
    bool validIndexPath(const NSIndexPath& indexPath) const;
    std::optional<NSIndexPath> indexPathUnderTouch(const UITouch& touch) override;
    UIView* cellViewAt(const NSIndexPath& indexPath) const override;
    void showCellHighlighted(const NSIndexPath& indexPath, bool highlighted) override;
    void showCellSelected(const NSIndexPath& indexPath, bool selected) override;
    bool delegateShouldHighlight(const NSIndexPath& indexPath) override;
    void tellDelegate(const NSIndexPath& indexPath, bool selected) override;

    std::shared_ptr<UICollectionViewFlowLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
    bool allowsSelection_ = true;
    std::unordered_map<std::string, CellFactory> factories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<UICollectionViewCell>>> pool_;
    std::vector<std::shared_ptr<UICollectionViewCell>> dequeued_;
    bool needsReload_ = true;
    bool tiling_ = false;
    std::vector<NSInteger> counts_;
    CGSize layoutBoundsSize_{-1, -1};
    std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> visible_;
    TapSelection selection_{*this};
};
