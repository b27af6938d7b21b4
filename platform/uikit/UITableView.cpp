#include "platform/uikit/UITableView.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/KeepAlive.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UINib.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr CGFloat fallbackRowHeight = 44;
constexpr CGFloat groupedSpacing = 18; // a grouped section's header or footer without a view
constexpr CGFloat insetGroupedCornerRadius = 10;
constexpr CGFloat insetGroupedContentMargin = 16;
constexpr CGFloat cellVerticalMargin = 11;
// The table's own margins; a cell's content takes the side ones.
constexpr UIEdgeInsets tableLayoutMargins{8, 16, 8, 16};
// Above and below the content of a reusable header or footer.
constexpr CGFloat headerFooterVerticalMargin = 8;
// A guard only: each tiling pass measures at least one row for the first time, so a table stops
// long before this unless a row's height never settles.
constexpr int maximumTilingPasses = 10000;

UIColor groupedCellBackground() {
    return UIColor::dynamicColor({1, 1, 1, 1}, {0.110, 0.110, 0.118, 1}); // white, #1C1C1E
}

template <class T> std::shared_ptr<T> topLevelView(const UINib& nib, const char* what) {
    for (auto& view : nib.instantiateWithOwner(nullptr)) {
        if (auto found = std::dynamic_pointer_cast<T>(view)) {
            return found;
        }
    }
    fatalError("the interface file " + nib.name() + " has no " + what + " at its top level");
}

std::string describe(const NSIndexPath& path) {
    return "section " + std::to_string(path.section()) + ", row " + std::to_string(path.row());
}

} // namespace

UITableView::UITableView(UITableViewStyle style)
    : style_(style) {
    setUp();
}

UITableView::UITableView(CGRect frame, UITableViewStyle style)
    : UIScrollView(frame)
    , style_(style) {
    setUp();
}

UITableView::~UITableView() = default;

void UITableView::setUp() {
    separatorColor_ = UIColor::separatorColor();
    setAlwaysBounceVertical(true);
    setLayoutMargins(tableLayoutMargins);
    setBackgroundColor(style_ == UITableViewStyle::plain ? UIColor::systemBackgroundColor()
                                                         : UIColor::systemGroupedBackgroundColor());
}

// MARK: Configuration

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
    tableDelegate_ = std::move(delegate);
    std::shared_ptr<UIScrollViewDelegate> scrollDelegate = tableDelegate_.lock();
    UIScrollView::setDelegate(scrollDelegate);
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setRowHeight(CGFloat height) {
    rowHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setEstimatedRowHeight(CGFloat height) {
    estimatedRowHeight_ = height;
}

void UITableView::setSectionHeaderHeight(CGFloat height) {
    sectionHeaderHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(CGFloat height) {
    sectionFooterHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    for (auto& [path, cell] : visible_) {
        placeCell(*cell, path);
    }
}

void UITableView::setSeparatorColor(UIColor color) {
    separatorColor_ = color;
    for (auto& [path, cell] : visible_) {
        placeCell(*cell, path);
    }
}

void UITableView::setCellLayoutMarginsFollowReadableWidth(bool follows) {
    if (follows == followsReadableWidth_) {
        return;
    }
    followsReadableWidth_ = follows;
    setNeedsLayout();
}

void UITableView::traitCollectionDidChange(const UITraitCollection* previous) {
    UIScrollView::traitCollectionDidChange(previous);
    setNeedsLayout();
}

// MARK: Registration and reuse

void UITableView::registerClass(CellFactory factory, const std::string& identifier) {
    cellFactories_[identifier] = std::move(factory);
    cellPool_.erase(identifier);
}

void UITableView::registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier) {
    if (!nib) {
        fatalError("registerNib without a nib for " + identifier);
    }
    registerClass([nib] { return topLevelView<UITableViewCell>(*nib, "table view cell"); },
                  identifier);
}

void UITableView::registerNibForHeaderFooterView(const std::shared_ptr<UINib>& nib,
                                                 const std::string& identifier) {
    if (!nib) {
        fatalError("registerNib without a nib for " + identifier);
    }
    registerClassForHeaderFooterView(
        [nib] { return topLevelView<UITableViewHeaderFooterView>(*nib, "header-footer view"); },
        identifier);
}

void UITableView::registerClassForHeaderFooterView(HeaderFooterFactory factory,
                                                   const std::string& identifier) {
    headerFooterFactories_[identifier] = std::move(factory);
    headerFooterPool_.erase(identifier);
}

std::shared_ptr<UITableViewCell>
UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                               const NSIndexPath& indexPath) {
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        fatalError("unable to dequeue a cell with identifier " + identifier +
                   ": register a nib or a class for it");
    }
    if (validIndexPath(indexPath)) {
        placeCell(*cell, indexPath);
    }
    return cell;
}

std::shared_ptr<UITableViewCell>
UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    std::shared_ptr<UITableViewCell> cell;
    auto& pool = cellPool_[identifier];
    if (!pool.empty()) {
        cell = pool.back();
        pool.pop_back();
        // Nothing of the row it showed before stays with it.
        if (cell->isHighlighted()) {
            cell->setHighlighted(false, false);
        }
        if (cell->isSelected()) {
            cell->setSelected(false, false);
        }
        cell->prepareForReuse();
    } else {
        auto factory = cellFactories_.find(identifier);
        if (factory == cellFactories_.end()) {
            return nullptr;
        }
        cell = factory->second();
        if (!cell) {
            fatalError("the cell factory for " + identifier + " made no cell");
        }
        cell->setReuseIdentifier(identifier);
        cell->contentView();
    }
    dequeuedCells_.push_back(cell);
    return cell;
}

std::shared_ptr<UITableViewHeaderFooterView>
UITableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier) {
    auto& pool = headerFooterPool_[identifier];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = headerFooterFactories_.find(identifier);
    if (factory == headerFooterFactories_.end()) {
        return nullptr;
    }
    auto view = factory->second();
    if (!view) {
        fatalError("the header-footer factory for " + identifier + " made no view");
    }
    view->setReuseIdentifier(identifier);
    view->contentView();
    return view;
}

void UITableView::enqueue(const std::shared_ptr<UITableViewCell>& cell) {
    cell->removeFromSuperview();
    if (selection_.highlighted() && cellForRowAtIndexPath(*selection_.highlighted()) == cell) {
        selection_.forgetHighlight();
    }
    if (!cell->reuseIdentifier().empty()) {
        cellPool_[cell->reuseIdentifier()].push_back(cell);
    }
}

void UITableView::enqueueHeaderFooter(const std::shared_ptr<UIView>& view) {
    if (!view) {
        return;
    }
    view->removeFromSuperview();
    auto reusable = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view);
    if (reusable && !reusable->reuseIdentifier().empty()) {
        headerFooterPool_[reusable->reuseIdentifier()].push_back(reusable);
    }
}

void UITableView::dropSectionViews() {
    for (auto& section : sections_) {
        enqueueHeaderFooter(section.header);
        enqueueHeaderFooter(section.footer);
        section.header.reset();
        section.footer.reset();
        if (section.background) {
            section.background->removeFromSuperview();
        }
        section.background.reset();
    }
}

// MARK: The model

void UITableView::reloadData() {
    // The rows keep the heights measured so far as their estimates, and the first row on
    // screen stays where it is: a reload of a scrolled table must not move its content.
    std::optional<NSIndexPath> anchor;
    CGFloat anchorTop = 0;
    if (!needsReload_) {
        carriedHeights_.assign(sections_.size(), {});
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            for (const Row& r : sections_[s].rows) {
                carriedHeights_[s].push_back(r.known && !r.fixed ? r.height : -1);
            }
        }
        CGFloat top = bounds().origin.y;
        for (const auto& [path, cell] : visible_) {
            const Row& r = row(path);
            if (r.top + r.height > top) {
                anchor = path;
                anchorTop = r.top - top;
                break;
            }
        }
    }
    needsReload_ = true;
    // Last in, first out: returned from the bottom up, the cells go back to the rows they showed
    // (the data source asks from the top down), so that a reload of unchanged data changes no
    // cell and their layouts stay as they are.
    for (auto it = visible_.rbegin(); it != visible_.rend(); ++it) {
        enqueue(it->second);
    }
    visible_.clear();
    layoutVisibleRows();
    carriedHeights_.clear();
    if (needsReload_) {
        return;
    }
    if (anchor && validIndexPath(*anchor)) {
        shiftContentOffset({0, row(*anchor).top - anchorTop - bounds().origin.y});
    }
    if (isTracking()) {
        return;
    }
    CGPoint offset = contentOffset();
    if (offset.y < minimumContentOffset().y && !isDecelerating()) {
        setContentOffset({offset.x, minimumContentOffset().y});
        return;
    }
    // Less content than before may leave the offset past the end.
    if (offset.y <= maximumContentOffset().y || isDecelerating()) {
        return;
    }
    // Rows not measured yet count with the estimate; the end must be exact to rest at it.
    for (std::size_t s = sections_.size(); s-- > 0;) {
        if (sections_[s].rows.empty()) {
            continue;
        }
        measureRowsThrough(
            NSIndexPath::indexPathForRow(NSInteger(sections_[s].rows.size()) - 1, NSInteger(s)));
        break;
    }
    setContentOffset({offset.x, maximumContentOffset().y});
}

void UITableView::loadModel() {
    for (auto& [path, cell] : visible_) {
        enqueue(cell);
    }
    visible_.clear();
    dropSectionViews();
    sections_.clear();
    selection_.setSelected(std::nullopt);
    selection_.forgetHighlight();
    needsReload_ = false;
    geometry_ = currentGeometry();
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        return;
    }
    NSInteger count = std::max<NSInteger>(0, dataSource->numberOfSectionsInTableView(*this));
    sections_.resize(std::size_t(count));
    for (NSInteger s = 0; s < count; ++s) {
        Section& section = sections_[std::size_t(s)];
        NSInteger rows = std::max<NSInteger>(0, dataSource->numberOfRowsInSection(*this, s));
        section.rows.resize(std::size_t(rows));
        for (NSInteger r = 0; r < rows; ++r) {
            auto path = NSIndexPath::indexPathForRow(r, s);
            if (!resolveRowHeight(path)) {
                row(path).height = carriedHeight(path);
            }
        }
    }
    for (NSInteger s = 0; s < count; ++s) {
        resolveHeaderFooter(sections_[std::size_t(s)], s, true);
        resolveHeaderFooter(sections_[std::size_t(s)], s, false);
    }
}

// A row's height is the delegate's, else rowHeight: fixed at that (true), or automatic, to be
// measured from its cell when it comes on screen; until then its height is an estimate.
bool UITableView::resolveRowHeight(const NSIndexPath& indexPath) {
    auto delegate = tableDelegate_.lock();
    CGFloat height = delegate ? delegate->heightForRowAtIndexPath(*this, indexPath)
                              : UITableViewAutomaticDimension;
    if (height < 0) {
        height = rowHeight_;
    }
    Row& r = row(indexPath);
    r.fixed = height >= 0;
    r.known = r.fixed;
    if (r.fixed) {
        r.height = height;
    }
    return r.fixed;
}

// The estimate of a new row: what it measured before the reload, else the table's estimate.
CGFloat UITableView::carriedHeight(const NSIndexPath& indexPath) const {
    auto s = std::size_t(indexPath.section());
    auto r = std::size_t(indexPath.row());
    if (s < carriedHeights_.size() && r < carriedHeights_[s].size() && carriedHeights_[s][r] > 0) {
        return carriedHeights_[s][r];
    }
    return estimatedRowHeight_ > 0 ? estimatedRowHeight_ : fallbackRowHeight;
}

// Measured at the cell's width in place; a cell that gives no height gets the default one.
CGFloat UITableView::measureRow(UITableViewCell& cell, const NSIndexPath& indexPath) {
    placeCell(cell, indexPath);
    CGFloat height = measure(cell, geometry_.cellWidth);
    return height > 0 ? height : fallbackRowHeight;
}

void UITableView::resolveHeaderFooter(Section& section, NSInteger index, bool header) {
    auto& slot = header ? section.header : section.footer;
    enqueueHeaderFooter(slot);
    slot.reset();
    auto delegate = tableDelegate_.lock();
    CGFloat height = UITableViewAutomaticDimension;
    if (delegate) {
        height = header ? delegate->heightForHeaderInSection(*this, index)
                        : delegate->heightForFooterInSection(*this, index);
    }
    if (height < 0) {
        height = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    }
    if (delegate) {
        slot = header ? delegate->viewForHeaderInSection(*this, index)
                      : delegate->viewForFooterInSection(*this, index);
    }
    if (slot) {
        if (slot->superviewPointer() != this) {
            addSubview(slot);
        }
        if (auto reusable = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(slot)) {
            const UIEdgeInsets& m = geometry_.contentMargins;
            CGFloat left = geometry_.cellX + m.left;
            CGFloat right = geometry_.width - geometry_.cellX - geometry_.cellWidth + m.right;
            reusable->contentView()->setLayoutMargins(
                {headerFooterVerticalMargin, left, headerFooterVerticalMargin, right});
        }
    }
    if (height < 0) {
        if (slot) {
            CGFloat measured = measure(*slot, geometry_.width);
            height = measured > 0 ? measured : slot->bounds().size.height;
        } else {
            height = style_ == UITableViewStyle::plain ? 0 : groupedSpacing;
        }
    }
    (header ? section.headerHeight : section.footerHeight) = height;
}

UITableView::Geometry UITableView::currentGeometry() const {
    Geometry g;
    g.width = bounds().size.width;
    UIEdgeInsets margins = effectiveLayoutMargins();
    CGFloat left = margins.left;
    CGFloat right = margins.right;
    if (followsReadableWidth_) {
        CGFloat side = (g.width - UILayoutGuide::readableWidth) / 2;
        left = std::max(left, side);
        right = std::max(right, side);
    }
    if (style_ == UITableViewStyle::insetGrouped) {
        g.cellX = left;
        g.cellWidth = std::max<CGFloat>(0, g.width - left - right);
        g.contentMargins = {cellVerticalMargin, insetGroupedContentMargin, cellVerticalMargin,
                            insetGroupedContentMargin};
    } else {
        g.cellX = 0;
        g.cellWidth = g.width;
        g.contentMargins = {cellVerticalMargin, left, cellVerticalMargin, right};
    }
    g.traits = traitCollection();
    return g;
}

void UITableView::updateGeometry() {
    Geometry g = currentGeometry();
    if (g == geometry_) {
        return;
    }
    geometry_ = g;
    // Heights measured at another width or in other traits no longer hold; they stay as the
    // estimates until measured again.
    for (auto& section : sections_) {
        for (auto& row : section.rows) {
            if (!row.fixed) {
                row.known = false;
            }
        }
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        resolveHeaderFooter(sections_[s], NSInteger(s), true);
        resolveHeaderFooter(sections_[s], NSInteger(s), false);
    }
}

bool UITableView::validIndexPath(const NSIndexPath& indexPath) const {
    return indexPath.section() >= 0 && std::size_t(indexPath.section()) < sections_.size() &&
           indexPath.row() >= 0 &&
           std::size_t(indexPath.row()) < sections_[std::size_t(indexPath.section())].rows.size();
}

void UITableView::updatePositions() {
    CGFloat y = 0;
    bool grouped = style_ != UITableViewStyle::plain;
    CGFloat width = bounds().size.width;
    for (auto& section : sections_) {
        section.top = y;
        if (section.header) {
            section.header->setFrame({{0, y}, {width, section.headerHeight}});
        }
        y += section.headerHeight;
        CGFloat rowsTop = y;
        for (auto& row : section.rows) {
            row.top = y;
            y += row.height;
        }
        if (grouped && !section.rows.empty()) {
            if (!section.background) {
                section.background = std::make_shared<UIView>();
                section.background->setBackgroundColor(groupedCellBackground());
                section.background->setClipsToBounds(true);
                if (style_ == UITableViewStyle::insetGrouped) {
                    section.background->layer().setCornerRadius(insetGroupedCornerRadius);
                    section.background->layer().setCornerCurve(kCACornerCurveContinuous);
                }
                insertSubview(section.background, 0);
            }
            section.background->setFrame(
                {{geometry_.cellX, rowsTop}, {geometry_.cellWidth, y - rowsTop}});
        }
        if (section.footer) {
            section.footer->setFrame({{0, y}, {width, section.footerHeight}});
        }
        y += section.footerHeight;
    }
    contentHeight_ = y;
    setContentSize({width, y});
}

// MARK: Cells on screen

UIView& UITableView::parentForSection(NSInteger section) {
    auto& background = sections_[std::size_t(section)].background;
    return background ? static_cast<UIView&>(*background) : static_cast<UIView&>(*this);
}

CGRect UITableView::cellFrameInParent(const NSIndexPath& indexPath) const {
    const Section& section = sections_[std::size_t(indexPath.section())];
    const Row& row = section.rows[std::size_t(indexPath.row())];
    if (section.background) {
        return {{0, row.top - section.rows.front().top}, {geometry_.cellWidth, row.height}};
    }
    return {{geometry_.cellX, row.top}, {geometry_.cellWidth, row.height}};
}

void UITableView::placeCell(UITableViewCell& cell, const NSIndexPath& indexPath) {
    UIView& parent = parentForSection(indexPath.section());
    auto shared = std::static_pointer_cast<UITableViewCell>(cell.sharedFromThis());
    if (cell.superviewPointer() != &parent) {
        parent.addSubview(shared);
    }
    cell.setFrame(cellFrameInParent(indexPath));
    cell.contentView()->setLayoutMargins(geometry_.contentMargins);
    cell.setSeparatorInset({0, geometry_.contentMargins.left, 0, 0});
    const Section& section = sections_[std::size_t(indexPath.section())];
    bool lastInGroup = style_ != UITableViewStyle::plain &&
                       std::size_t(indexPath.row()) + 1 == section.rows.size();
    cell.setSeparatorVisible(separatorStyle_ == UITableViewCellSeparatorStyle::singleLine &&
                                 !lastInGroup,
                             separatorColor_);
    bool selected = selection_.selected() == indexPath;
    if (cell.isSelected() != selected) {
        cell.setSelected(selected, false);
    }
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& indexPath) {
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        fatalError("a table without a data source was asked for a cell");
    }
    dequeuedCells_.clear();
    auto cell = dataSource->cellForRowAtIndexPath(*this, indexPath);
    if (!cell) {
        fatalError("the table's data source gave no cell for " + describe(indexPath));
    }
    // Cells dequeued but not returned go back to the pool.
    auto dequeued = std::move(dequeuedCells_);
    dequeuedCells_.clear();
    for (auto& other : dequeued) {
        if (other != cell) {
            enqueue(other);
        }
    }
    placeCell(*cell, indexPath);
    return cell;
}

CGFloat UITableView::measure(UIView& view, CGFloat width) const {
    return view
        .systemLayoutSizeFittingSize({width, 0}, UILayoutPriorityRequired,
                                     UILayoutPriorityFittingSizeLevel)
        .height;
}

bool UITableView::setMeasuredHeight(const NSIndexPath& indexPath, CGFloat height) {
    Row& r = row(indexPath);
    CGFloat old = r.height;
    r.height = height;
    r.known = true;
    if (old == height) {
        return false;
    }
    updatePositions();
    // Content above what is on screen changed height: move with it so nothing on screen jumps.
    if (r.top < bounds().origin.y) {
        shiftContentOffset({0, height - old});
    }
    return true;
}

void UITableView::layoutVisibleRows() {
    if (tiling_) {
        return;
    }
    if (needsReload_) {
        loadModel();
    }
    if (bounds().size.width <= 0) {
        return; // rows are measured at the table's width: wait for one
    }
    updateGeometry();
    tiling_ = true;
    updatePositions();
    // Each pass that measures a row differently starts over; every row is measured once.
    // A delegate told of the moving offset may reload meanwhile: then the new data is laid out.
    for (int pass = 0; pass < maximumTilingPasses && !needsReload_ && tileOnce(); ++pass) {
    }
    tiling_ = false;
    if (needsReload_) {
        layoutVisibleRows();
        return;
    }
    keepIndicatorsInFront();
}

bool UITableView::tileOnce() {
    CGRect b = bounds();
    CGFloat top = b.origin.y;
    CGFloat bottom = b.origin.y + b.size.height;
    std::vector<NSIndexPath> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& rows = sections_[s].rows;
        if (rows.empty()) {
            continue;
        }
        auto first = std::partition_point(
            rows.begin(), rows.end(), [&](const Row& row) { return row.top + row.height <= top; });
        for (auto it = first; it != rows.end() && it->top < bottom; ++it) {
            wanted.push_back(NSIndexPath::indexPathForRow(it - rows.begin(), NSInteger(s)));
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = visible_.erase(it);
    }
    for (const NSIndexPath& path : wanted) {
        auto it = visible_.find(path);
        std::shared_ptr<UITableViewCell> cell;
        if (it == visible_.end()) {
            cell = makeCell(path);
            visible_[path] = cell;
        } else {
            cell = it->second;
        }
        if (row(path).known) {
            continue;
        }
        if (setMeasuredHeight(path, measureRow(*cell, path))) {
            return true;
        }
    }
    for (auto& [path, cell] : visible_) {
        placeCell(*cell, path);
    }
    return false;
}

void UITableView::measureRowsThrough(const NSIndexPath& indexPath) {
    bool wasTiling = std::exchange(tiling_, true);
    for (std::size_t s = 0; s < sections_.size() && NSInteger(s) <= indexPath.section(); ++s) {
        auto& rows = sections_[s].rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            NSIndexPath path = NSIndexPath::indexPathForRow(NSInteger(r), NSInteger(s));
            if (indexPath < path) {
                break;
            }
            if (rows[r].known) {
                continue;
            }
            auto it = visible_.find(path);
            auto cell = it != visible_.end() ? it->second : makeCell(path);
            setMeasuredHeight(path, measureRow(*cell, path));
            if (it == visible_.end()) {
                enqueue(cell);
            }
            if (needsReload_) {
                break;
            }
        }
    }
    tiling_ = wasTiling;
    layoutVisibleRows();
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    layoutVisibleRows();
}

void UITableView::contentOffsetDidChange() {
    layoutVisibleRows();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation animation) {
    (void)animation; // rows are replaced in place, without animation
    if (needsReload_) {
        layoutVisibleRows();
        return;
    }
    for (const NSIndexPath& path : indexPaths) {
        if (!validIndexPath(path)) {
            continue;
        }
        resolveRowHeight(path);
        auto it = visible_.find(path);
        if (it != visible_.end()) {
            enqueue(it->second);
            visible_.erase(it);
        }
    }
    bool wasTiling = std::exchange(tiling_, true);
    updatePositions();
    tiling_ = wasTiling;
    layoutVisibleRows();
}

// MARK: Queries

NSInteger UITableView::numberOfSections() {
    layoutVisibleRows();
    return NSInteger(sections_.size());
}

NSInteger UITableView::numberOfRowsInSection(NSInteger section) {
    layoutVisibleRows();
    if (section < 0 || std::size_t(section) >= sections_.size()) {
        return 0;
    }
    return NSInteger(sections_[std::size_t(section)].rows.size());
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) {
    layoutVisibleRows();
    if (!validIndexPath(indexPath)) {
        return CGRectZero;
    }
    const Row& r = row(indexPath);
    return {{geometry_.cellX, r.top}, {geometry_.cellWidth, r.height}};
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
    layoutVisibleRows();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& rows = sections_[s].rows;
        if (rows.empty() || point.y < rows.front().top) {
            continue;
        }
        auto it = std::partition_point(rows.begin(), rows.end(), [&](const Row& row) {
            return row.top + row.height <= point.y;
        });
        if (it == rows.end() || point.y < it->top) {
            continue;
        }
        if (point.x < geometry_.cellX || point.x >= geometry_.cellX + geometry_.cellWidth) {
            return std::nullopt;
        }
        return NSIndexPath::indexPathForRow(it - rows.begin(), NSInteger(s));
    }
    return std::nullopt;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    for (const auto& [path, visibleCell] : visible_) {
        if (visibleCell.get() == &cell) {
            return path;
        }
    }
    return std::nullopt;
}

std::shared_ptr<UITableViewCell>
UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (const auto& [path, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const {
    std::vector<NSIndexPath> paths;
    for (const auto& [path, cell] : visible_) {
        paths.push_back(path);
    }
    return paths;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(NSInteger section) const {
    if (section < 0 || std::size_t(section) >= sections_.size()) {
        return nullptr;
    }
    return sections_[std::size_t(section)].header;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(NSInteger section) const {
    if (section < 0 || std::size_t(section) >= sections_.size()) {
        return nullptr;
    }
    return sections_[std::size_t(section)].footer;
}

// MARK: Scrolling to a row

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath,
                                         UITableViewScrollPosition position, bool animated) {
    layoutVisibleRows();
    if (!validIndexPath(indexPath)) {
        fatalError("scrollToRowAtIndexPath to a row the table does not have: " +
                   describe(indexPath));
    }
    measureRowsThrough(indexPath);
    CGRect rect = rectForRowAtIndexPath(indexPath);
    CGRect b = bounds();
    UIEdgeInsets inset = adjustedContentInset();
    CGFloat visibleTop = b.origin.y + inset.top;
    CGFloat visibleBottom = b.origin.y + b.size.height - inset.bottom;
    CGFloat y = b.origin.y;
    auto toTop = [&] { return rect.origin.y - inset.top; };
    auto toBottom = [&] { return CGRectGetMaxY(rect) - b.size.height + inset.bottom; };
    switch (position) {
    case UITableViewScrollPosition::top:
        y = toTop();
        break;
    case UITableViewScrollPosition::middle:
        y = CGRectGetMidY(rect) - (b.size.height - inset.top - inset.bottom) / 2 - inset.top;
        break;
    case UITableViewScrollPosition::bottom:
        y = toBottom();
        break;
    case UITableViewScrollPosition::none:
        if (rect.origin.y < visibleTop) {
            y = toTop();
        } else if (CGRectGetMaxY(rect) > visibleBottom) {
            y = toBottom();
        }
        break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({b.origin.x, y}, animated);
}

// MARK: Selection

void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                       UITableViewScrollPosition position) {
    layoutVisibleRows();
    if (selection_.selected() && selection_.selected() != indexPath) {
        deselectRowAtIndexPath(*selection_.selected(), animated);
    }
    if (!indexPath || !validIndexPath(*indexPath)) {
        return;
    }
    selection_.setSelected(indexPath);
    if (auto cell = cellForRowAtIndexPath(*indexPath)) {
        cell->setSelected(true, animated);
    }
    if (position != UITableViewScrollPosition::none) {
        scrollToRowAtIndexPath(*indexPath, position, animated);
    }
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    if (selection_.selected() != indexPath) {
        return;
    }
    selection_.setSelected(std::nullopt);
    if (auto cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelected(false, animated);
    }
}

void UITableView::contentTouchBegan(const UITouch& touch) {
    selection_.touchBegan(touch, allowsSelection_);
}

void UITableView::contentTouchEnded(const UITouch& touch) {
    auto alive = keepAlive(*this);
    selection_.touchEnded(touch);
}

void UITableView::contentTouchCancelled(const UITouch&) {
    selection_.touchCancelled();
}

std::optional<NSIndexPath> UITableView::indexPathUnderTouch(const UITouch& touch) {
    return indexPathForRowAtPoint(touch.locationInView(this));
}

UIView* UITableView::cellViewAt(const NSIndexPath& indexPath) const {
    return cellForRowAtIndexPath(indexPath).get();
}

void UITableView::showCellHighlighted(const NSIndexPath& indexPath, bool highlighted) {
    if (auto cell = cellForRowAtIndexPath(indexPath)) {
        cell->setHighlighted(highlighted, !highlighted); // the highlight fades out
    }
}

void UITableView::showCellSelected(const NSIndexPath& indexPath, bool selected) {
    if (auto cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelected(selected, false);
    }
}

bool UITableView::delegateShouldHighlight(const NSIndexPath& indexPath) {
    auto delegate = tableDelegate_.lock();
    return !delegate || delegate->shouldHighlightRowAtIndexPath(*this, indexPath);
}

void UITableView::tellDelegate(const NSIndexPath& indexPath, bool selected) {
    if (auto delegate = tableDelegate_.lock()) {
        if (selected) {
            delegate->didSelectRowAtIndexPath(*this, indexPath);
        } else {
            delegate->didDeselectRowAtIndexPath(*this, indexPath);
        }
    }
}
