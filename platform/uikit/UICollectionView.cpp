#include "platform/uikit/UICollectionView.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/UINib.h"

#include <algorithm>
#include <string>

namespace {

std::string describe(const NSIndexPath& path) {
    return "section " + std::to_string(path.section()) + ", item " + std::to_string(path.item());
}

} // namespace

UICollectionView::UICollectionView()
    : UICollectionView(CGRectZero, std::make_shared<UICollectionViewFlowLayout>()) {
}

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewFlowLayout> layout)
    : UIScrollView(frame)
    , layout_(std::move(layout)) {
    if (!layout_) {
        fatalError("a collection view needs a layout");
    }
    layout_->collectionView_ = this;
    layout_->valid_ = false;
}

UICollectionView::~UICollectionView() {
    if (layout_->collectionView_ == this) {
        layout_->collectionView_ = nullptr;
    }
}

void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
    collectionDelegate_ = std::move(delegate);
    std::shared_ptr<UIScrollViewDelegate> scrollDelegate = collectionDelegate_.lock();
    UIScrollView::setDelegate(scrollDelegate);
    layout_->invalidateLayout();
}

// MARK: Registration and reuse

void UICollectionView::registerClass(CellFactory factory, const std::string& identifier) {
    factories_[identifier] = std::move(factory);
    pool_.erase(identifier);
}

void UICollectionView::registerNib(const std::shared_ptr<UINib>& nib,
                                   const std::string& identifier) {
    if (!nib) {
        fatalError("registerNib without a nib for " + identifier);
    }
    registerClass(
        [nib]() -> std::shared_ptr<UICollectionViewCell> {
            for (auto& view : nib->instantiateWithOwner(nullptr)) {
                if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) {
                    return cell;
                }
            }
            fatalError("the interface file " + nib->name() +
                       " has no collection view cell at its top level");
        },
        identifier);
}

std::shared_ptr<UICollectionViewCell>
UICollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                         const NSIndexPath& indexPath) {
    std::shared_ptr<UICollectionViewCell> cell;
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        cell = pool.back();
        pool.pop_back();
    } else {
        auto factory = factories_.find(identifier);
        if (factory == factories_.end()) {
            fatalError("unable to dequeue a cell with identifier " + identifier +
                       ": register a nib or a class for it");
        }
        cell = factory->second();
        if (!cell) {
            fatalError("the cell factory for " + identifier + " made no cell");
        }
        cell->setReuseIdentifier(identifier);
        cell->contentView();
    }
    if (cell->superviewPointer() != this) {
        addSubview(cell);
    }
    if (validIndexPath(indexPath) && layout_->isValid()) {
        cell->setFrame(frameForItemAtIndexPath(indexPath));
    }
    dequeued_.push_back(cell);
    return cell;
}

void UICollectionView::enqueue(const std::shared_ptr<UICollectionViewCell>& cell) {
    cell->removeFromSuperview();
    if (cell->reuseIdentifier().empty()) {
        return;
    }
    auto& pool = pool_[cell->reuseIdentifier()];
    pool.push_back(cell);
    // Nothing of the item it showed stays with it.
    if (cell->isHighlighted()) {
        cell->setHighlighted(false);
    }
    if (cell->isSelected()) {
        cell->setSelected(false);
    }
    cell->prepareForReuse();
}

// MARK: Data and layout

void UICollectionView::reloadData() {
    needsReload_ = true;
    for (auto& [path, cell] : visible_) {
        enqueue(cell);
    }
    visible_.clear();
    layoutVisibleItems();
}

void UICollectionView::loadCounts() {
    needsReload_ = false;
    for (auto& [path, cell] : visible_) {
        enqueue(cell);
    }
    visible_.clear();
    selection_.setSelected(std::nullopt);
    selection_.forgetHighlight();
    counts_.clear();
    if (auto dataSource = dataSource_.lock()) {
        NSInteger sections =
            std::max<NSInteger>(0, dataSource->numberOfSectionsInCollectionView(*this));
        for (NSInteger s = 0; s < sections; ++s) {
            counts_.push_back(std::max<NSInteger>(0, dataSource->numberOfItemsInSection(*this, s)));
        }
    }
    layout_->valid_ = false;
}

void UICollectionView::ensureLayout() {
    if (needsReload_) {
        loadCounts();
    }
    CGSize size = bounds().size;
    if (layout_->isValid() && size == layoutBoundsSize_) {
        return;
    }
    layoutBoundsSize_ = size;
    layout_->prepare();
    setContentSize(layout_->collectionViewContentSize());
}

bool UICollectionView::validIndexPath(const NSIndexPath& indexPath) const {
    return indexPath.section() >= 0 && std::size_t(indexPath.section()) < counts_.size() &&
           indexPath.item() >= 0 && indexPath.item() < counts_[std::size_t(indexPath.section())];
}

std::shared_ptr<UICollectionViewCell> UICollectionView::makeCell(const NSIndexPath& indexPath) {
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        fatalError("a collection view without a data source was asked for a cell");
    }
    dequeued_.clear();
    auto cell = dataSource->cellForItemAtIndexPath(*this, indexPath);
    if (!cell) {
        fatalError("the collection view's data source gave no cell for " + describe(indexPath));
    }
    auto dequeued = std::move(dequeued_);
    dequeued_.clear();
    for (auto& other : dequeued) {
        if (other != cell) {
            enqueue(other);
        }
    }
    if (cell->superviewPointer() != this) {
        addSubview(cell);
    }
    return cell;
}

void UICollectionView::layoutVisibleItems() {
    if (tiling_) {
        return;
    }
    tiling_ = true;
    ensureLayout();
    CGRect b = bounds();
    std::vector<NSIndexPath> wanted;
    const auto& frames = layout_->itemFrames();
    for (std::size_t s = 0; s < frames.size(); ++s) {
        for (std::size_t i = 0; i < frames[s].size(); ++i) {
            if (CGRectIntersectsRect(frames[s][i], b)) {
                wanted.push_back(NSIndexPath::indexPathForItem(NSInteger(i), NSInteger(s)));
            }
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        if (selection_.highlighted() == it->first) {
            selection_.forgetHighlight();
        }
        enqueue(it->second);
        it = visible_.erase(it);
    }
    for (const NSIndexPath& path : wanted) {
        if (!visible_.count(path)) {
            visible_[path] = makeCell(path);
        }
    }
    for (auto& [path, cell] : visible_) {
        cell->setFrame(frames[std::size_t(path.section())][std::size_t(path.item())]);
        bool selected = selection_.selected() == path;
        if (cell->isSelected() != selected) {
            cell->setSelected(selected);
        }
    }
    keepIndicatorsInFront();
    tiling_ = false;
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    layoutVisibleItems();
}

void UICollectionView::contentOffsetDidChange() {
    layoutVisibleItems();
}

// MARK: Queries

NSInteger UICollectionView::numberOfSections() {
    ensureLayout();
    return NSInteger(counts_.size());
}

NSInteger UICollectionView::numberOfItemsInSection(NSInteger section) {
    ensureLayout();
    if (section < 0 || std::size_t(section) >= counts_.size()) {
        return 0;
    }
    return counts_[std::size_t(section)];
}

CGRect UICollectionView::frameForItemAtIndexPath(const NSIndexPath& indexPath) {
    ensureLayout();
    if (!validIndexPath(indexPath)) {
        return CGRectZero;
    }
    return layout_->itemFrames()[std::size_t(indexPath.section())][std::size_t(indexPath.item())];
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    ensureLayout();
    const auto& frames = layout_->itemFrames();
    for (std::size_t s = 0; s < frames.size(); ++s) {
        for (std::size_t i = 0; i < frames[s].size(); ++i) {
            if (CGRectContainsPoint(frames[s][i], point)) {
                return NSIndexPath::indexPathForItem(NSInteger(i), NSInteger(s));
            }
        }
    }
    return std::nullopt;
}

std::optional<NSIndexPath>
UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const {
    for (const auto& [path, visibleCell] : visible_) {
        if (visibleCell.get() == &cell) {
            return path;
        }
    }
    return std::nullopt;
}

std::shared_ptr<UICollectionViewCell>
UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    for (const auto& [path, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() const {
    std::vector<NSIndexPath> paths;
    for (const auto& [path, cell] : visible_) {
        paths.push_back(path);
    }
    return paths;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    if (!selection_.selected()) {
        return {};
    }
    return {*selection_.selected()};
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    (void)animated;
    if (selection_.selected() != indexPath) {
        return;
    }
    selection_.setSelected(std::nullopt);
    if (auto cell = cellForItemAtIndexPath(indexPath)) {
        cell->setSelected(false);
    }
}

// MARK: Scrolling to an item

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath,
                                               unsigned scrollPosition, bool animated) {
    ensureLayout();
    if (!validIndexPath(indexPath)) {
        fatalError("scrollToItemAtIndexPath to an item the collection view does not have: " +
                   describe(indexPath));
    }
    CGRect frame = frameForItemAtIndexPath(indexPath);
    CGRect b = bounds();
    UIEdgeInsets inset = adjustedContentInset();
    CGPoint offset = b.origin;
    if (scrollPosition & UICollectionViewScrollPositionCenteredHorizontally) {
        offset.x = CGRectGetMidX(frame) - b.size.width / 2;
    } else if (scrollPosition & UICollectionViewScrollPositionLeft) {
        offset.x = frame.origin.x - inset.left;
    } else if (scrollPosition & UICollectionViewScrollPositionRight) {
        offset.x = CGRectGetMaxX(frame) - b.size.width + inset.right;
    }
    if (scrollPosition & UICollectionViewScrollPositionCenteredVertically) {
        offset.y = CGRectGetMidY(frame) - b.size.height / 2;
    } else if (scrollPosition & UICollectionViewScrollPositionTop) {
        offset.y = frame.origin.y - inset.top;
    } else if (scrollPosition & UICollectionViewScrollPositionBottom) {
        offset.y = CGRectGetMaxY(frame) - b.size.height + inset.bottom;
    }
    CGPoint min = minimumContentOffset();
    CGPoint max = maximumContentOffset();
    offset = {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    setContentOffset(offset, animated);
}

// MARK: Touches

void UICollectionView::contentTouchBegan(const UITouch& touch) {
    selection_.touchBegan(touch, allowsSelection_);
}

void UICollectionView::contentTouchEnded(const UITouch& touch) {
    auto alive = keepAlive(*this);
    selection_.touchEnded(touch);
}

void UICollectionView::contentTouchCancelled(const UITouch&) {
    selection_.touchCancelled();
}

std::optional<NSIndexPath> UICollectionView::indexPathUnderTouch(const UITouch& touch) {
    return indexPathForItemAtPoint(touch.locationInView(this));
}

UIView* UICollectionView::cellViewAt(const NSIndexPath& indexPath) const {
    return cellForItemAtIndexPath(indexPath).get();
}

void UICollectionView::showCellHighlighted(const NSIndexPath& indexPath, bool highlighted) {
    if (auto cell = cellForItemAtIndexPath(indexPath)) {
        cell->setHighlighted(highlighted);
    }
}

void UICollectionView::showCellSelected(const NSIndexPath& indexPath, bool selected) {
    if (auto cell = cellForItemAtIndexPath(indexPath)) {
        cell->setSelected(selected);
    }
}

bool UICollectionView::delegateShouldHighlight(const NSIndexPath& indexPath) {
    auto delegate = collectionDelegate_.lock();
    return !delegate || delegate->shouldHighlightItemAtIndexPath(*this, indexPath);
}

void UICollectionView::tellDelegate(const NSIndexPath& indexPath, bool selected) {
    if (auto delegate = collectionDelegate_.lock()) {
        if (selected) {
            delegate->didSelectItemAtIndexPath(*this, indexPath);
        } else {
            delegate->didDeselectItemAtIndexPath(*this, indexPath);
        }
    }
}
