#pragma once

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/TapSelection.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewDataSource.h"
#include "platform/uikit/UITableViewDelegate.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

enum class UITableViewStyle { plain, grouped, insetGrouped };
enum class UITableViewCellSeparatorStyle { none, singleLine };
enum class UITableViewScrollPosition { none, top, middle, bottom };
enum class UITableViewRowAnimation { fade, right, left, top, bottom, none, middle, automatic };

// Rows in sections, built from a data source. Only the rows on screen have cells; a row that
// scrolls away gives its cell back for reuse under its identifier. Row heights are measured
// from the cells' constraints at the table's width as rows come into view, and kept until the
// width changes; a reload measures the rows again as they come into view. Rows not measured yet
// count with the estimate.
class UINib;

class UITableView : public UIScrollView, private TapSelection::List {
public:
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<UITableViewHeaderFooterView>()>;

    explicit UITableView(UITableViewStyle style = UITableViewStyle::plain);
    UITableView(CGRect frame, UITableViewStyle style);
    ~UITableView() override;

    UITableViewStyle style() const { return style_; }

    std::weak_ptr<UITableViewDataSource> dataSource() const { return dataSource_; }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    std::weak_ptr<UITableViewDelegate> delegate() const { return tableDelegate_; }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    // Heights: a fixed number, or UITableViewAutomaticDimension (the default) to measure.
    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    CGFloat estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(CGFloat height);

    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style);
    const UIColor& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(UIColor color);
    // Narrows the cells' content margins to the readable width, centred.
    bool cellLayoutMarginsFollowReadableWidth() const { return followsReadableWidth_; }
    void setCellLayoutMarginsFollowReadableWidth(bool follows);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Registration under a reuse identifier. A later registration replaces an earlier one.
    // A nib's top level must hold the cell (or the header-footer view).
    void registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier);
    void registerNibForHeaderFooterView(const std::shared_ptr<UINib>& nib,
                                        const std::string& identifier);
    void registerClass(CellFactory factory, const std::string& identifier);
    template <class Cell> void registerClass(const std::string& identifier) {
        registerClass([] { return std::make_shared<Cell>(); }, identifier);
    }
    void registerClassForHeaderFooterView(HeaderFooterFactory factory,
                                          const std::string& identifier);
    template <class View> void registerClassForHeaderFooterView(const std::string& identifier) {
        registerClassForHeaderFooterView([] { return std::make_shared<View>(); }, identifier);
    }

    // A cell to configure for the row: one given back by a row that left the screen (after its
    // prepareForReuse), or a new one. An identifier nobody registered is a fatal error.
    std::shared_ptr<UITableViewCell>
    dequeueReusableCellWithIdentifier(const std::string& identifier, const NSIndexPath& indexPath);
    // Without a row: null when nothing waits for reuse and nothing is registered.
    std::shared_ptr<UITableViewCell>
    dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<UITableViewHeaderFooterView>
    dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    // Asks the data source again for everything and drops the selection. Heights measured so far
    // stay as the rows' estimates until the rows are measured again, and the first row on screen
    // keeps its place on screen.
    void reloadData();
    // Builds the rows' cells again (and measures them again); other rows stay as they are.
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position,
                                bool animated);

    NSInteger numberOfSections();
    NSInteger numberOfRowsInSection(NSInteger section);
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    // The cell of a row on screen, else null.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const;
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<UIView> headerViewForSection(NSInteger section) const;
    std::shared_ptr<UIView> footerViewForSection(NSInteger section) const;

    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selection_.selected(); }
    void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                              UITableViewScrollPosition position);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

    void layoutSubviews() override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;

protected:
    void contentOffsetDidChange() override;
    void contentTouchBegan(const UITouch& touch) override;
    void contentTouchEnded(const UITouch& touch) override;
    void contentTouchCancelled(const UITouch& touch) override;

private:
    struct Row {
        CGFloat height = 0;
        bool known = false; // measured or fixed; otherwise `height` is the estimate
        bool fixed = false; // given by the delegate or rowHeight; never measured
        CGFloat top = 0;    // in content coordinates
    };
    struct Section {
        CGFloat top = 0;
        CGFloat headerHeight = 0;
        CGFloat footerHeight = 0;
        std::shared_ptr<UIView> header;
        std::shared_ptr<UIView> footer;
        std::shared_ptr<UIView> background; // grouped styles: the rounded backing of the rows
        std::vector<Row> rows;
    };
    struct Geometry {
        CGFloat width = -1;
        CGFloat cellX = 0;
        CGFloat cellWidth = 0;
        UIEdgeInsets contentMargins{};
        UITraitCollection traits;
        bool operator==(const Geometry&) const = default;
    };

    void setUp();
    void loadModel();
    Geometry currentGeometry() const;
    void updateGeometry();
    void layoutVisibleRows();
    bool tileOnce();
    void updatePositions();
    void placeCell(UITableViewCell& cell, const NSIndexPath& indexPath);
    bool resolveRowHeight(const NSIndexPath& indexPath);
    CGFloat carriedHeight(const NSIndexPath& indexPath) const;
    CGFloat measureRow(UITableViewCell& cell, const NSIndexPath& indexPath);
    CGRect cellFrameInParent(const NSIndexPath& indexPath) const;
    UIView& parentForSection(NSInteger section);
    std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
    CGFloat measure(UIView& view, CGFloat width) const;
    bool setMeasuredHeight(const NSIndexPath& indexPath, CGFloat height);
    void measureRowsThrough(const NSIndexPath& indexPath);
    void enqueue(const std::shared_ptr<UITableViewCell>& cell);
    void enqueueHeaderFooter(const std::shared_ptr<UIView>& view);
    void dropSectionViews();
    void resolveHeaderFooter(Section& section, NSInteger index, bool header);
    bool validIndexPath(const NSIndexPath& indexPath) const;
    Row& row(const NSIndexPath& indexPath) {
        return sections_[indexPath.section()].rows[indexPath.row()];
    }
    std::optional<NSIndexPath> indexPathUnderTouch(const UITouch& touch) override;
    UIView* cellViewAt(const NSIndexPath& indexPath) const override;
    void showCellHighlighted(const NSIndexPath& indexPath, bool highlighted) override;
    void showCellSelected(const NSIndexPath& indexPath, bool selected) override;
    bool delegateShouldHighlight(const NSIndexPath& indexPath) override;
    void tellDelegate(const NSIndexPath& indexPath, bool selected) override;

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    CGFloat rowHeight_ = -1;
    CGFloat estimatedRowHeight_ = 44;
    CGFloat sectionHeaderHeight_ = -1;
    CGFloat sectionFooterHeight_ = -1;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::singleLine;
    UIColor separatorColor_;
    bool followsReadableWidth_ = false;
    bool allowsSelection_ = true;

    std::unordered_map<std::string, CellFactory> cellFactories_;
    std::unordered_map<std::string, HeaderFooterFactory> headerFooterFactories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> cellPool_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<UITableViewHeaderFooterView>>>
        headerFooterPool_;
    std::vector<std::shared_ptr<UITableViewCell>> dequeuedCells_; // handed out, not yet placed

    bool needsReload_ = true;
    bool tiling_ = false;
    std::vector<Section> sections_;
    std::vector<std::vector<CGFloat>> carriedHeights_; // by a reload, for loadModel; -1: none
    CGFloat contentHeight_ = 0;
    Geometry geometry_;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
    TapSelection selection_{*this};
};
