/*
 * Drives the table view through a test driver that owns a 320×480 window. The data source's cells
 * take their height from an Auto Layout box, so row heights are measured, not given. The fixture
 * fills 200 rows whose box heights cycle through 20, 30, 40, 50 and 60; each cell adds 22 of
 * content margins, so rows are 42 to 82 tall and every five rows add 310. Tests scroll, reload,
 * press and tap through the driver, advancing its clock to pass the highlight delay or finish
 * animations. They then compare row rects, cell frames and window positions. Parameterised suites
 * cover reloads, scroll positions, start-up estimates and tables that cannot move.
 */
#include "platform/uikit/UITableView.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UITableViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// A cell whose height comes from a box held between the content view's margins.
class SizedCell : public UITableViewCell {
public:
    // Counts cells built by make across every table in the process. It is static, so SetUp resets
    // it to keep one test's cells out of the next test's count.
    static int created;

    static std::shared_ptr<SizedCell> make() {
        auto cell = std::make_shared<SizedCell>();
        ++created;
        cell->box = std::make_shared<UIView>();
        cell->box->setTranslatesAutoresizingMaskIntoConstraints(false);
        const auto& content = cell->contentView();
        content->addSubview(cell->box);
        UILayoutGuide& margins = content->layoutMarginsGuide();
        // Kept so the data source can set the box height per row. Because the box is pinned to the
        // top and bottom margins, this constant decides the row's height.
        cell->height = cell->box->heightAnchor().constraintEqualToConstant(20);
        NSLayoutConstraint::activateConstraints({
            cell->box->topAnchor().constraintEqualToAnchor(margins.topAnchor()),
            cell->box->bottomAnchor().constraintEqualToAnchor(margins.bottomAnchor()),
            cell->box->leadingAnchor().constraintEqualToAnchor(margins.leadingAnchor()),
            cell->box->trailingAnchor().constraintEqualToAnchor(margins.trailingAnchor()),
            cell->height,
        });
        return cell;
    }

    // Counts hand-outs from the reuse pool and clears the row, so a test can tell a reused cell
    // apart and see that it took a new row.
    void prepareForReuse() override {
        UITableViewCell::prepareForReuse();
        ++reuses;
        row = -1;
    }
    // Logs every highlight change in order, so a test can see that a highlight showed at all, even
    // if only briefly.
    void setHighlighted(bool highlighted, bool animated) override {
        UITableViewCell::setHighlighted(highlighted, animated);
        highlightChanges.push_back(highlighted);
    }

    std::shared_ptr<UIView> box;
    std::shared_ptr<NSLayoutConstraint> height;
    NSInteger row = -1;
    int reuses = 0;
    std::vector<bool> highlightChanges;
};
int SizedCell::created = 0;

// Takes its touches itself, as a button in a row does.
class TouchTaker : public UIView {
public:
    using UIView::UIView;
    // These counters let a test see whether the table passed touches on, held them back or
    // cancelled them.
    int began = 0;
    int ended = 0;
    int cancelled = 0;
    void touchesBegan(const UITouchSet&) override { ++began; }
    void touchesEnded(const UITouchSet&) override { ++ended; }
    void touchesCancelled(const UITouchSet&) override { ++cancelled; }
};

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Gives both the row count and each row's box height; tests rewrite it before a reload.
    std::vector<CGFloat> heights;
    int cellRequests = 0;
    std::vector<NSIndexPath> selected;
    // Rows listed here refuse highlighting, and the tests expect that to block selection as well.
    std::set<NSInteger> notHighlightable;
    // Optional hook, run on every cell handed out, whether it is new or reused.
    std::function<void(SizedCell&, NSInteger)> configure;

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override {
        return NSInteger(heights.size());
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        ++cellRequests;
        // The identifier is registered to build SizedCell, which is what makes the static cast
        // hold.
        auto cell = std::static_pointer_cast<SizedCell>(
            table.dequeueReusableCellWithIdentifier("Sized", path));
        // On a reused cell, this replaces the previous row's height with this row's.
        cell->height->setConstant(heights[std::size_t(path.row())]);
        cell->row = path.row();
        if (configure) {
            configure(*cell, path.row());
        }
        return cell;
    }
    bool shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        return !notHighlightable.count(path.row());
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        selected.push_back(path);
    }
};

class UITableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SizedCell::created = 0;
        root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
        rows = std::make_shared<Rows>();
        for (int i = 0; i < 200; ++i) {
            // Box heights run from 20 to 60 in steps of 10 and repeat every five rows, so rows 0
            // to 4 are 42, 52, 62, 72 and 82 tall.
            rows->heights.push_back(20 + (i % 5) * 10);
        }
        // The driver shows root, so tables added to root later are laid out in its window.
        driver.start(root);
    }
    // Adds a table to root, registers SizedCell as "Sized", and points both the data source and
    // the delegate at the shared rows. A first layout then loads the visible cells before any test
    // reads them.
    std::shared_ptr<UITableView> makeTable(UITableViewStyle style = UITableViewStyle::plain,
                                           CGRect frame = CGRectMake(0, 0, 320, 480)) {
        auto table = std::make_shared<UITableView>(frame, style);
        root->addSubview(table);
        table->registerClass([] { return SizedCell::make(); }, "Sized");
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->layoutIfNeeded();
        return table;
    }
    // Rows are the box plus the content view's top and bottom margins.
    CGFloat rowHeight(std::size_t row) const { return rows->heights[row] + 22; }
    // Returns a row's centre in window coordinates (converted to nullptr), the coordinates the
    // driver's touches use.
    CGPoint centreOf(UITableView& table, NSInteger row) {
        CGRect rect = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        return table.convertPoint({CGRectGetMidX(rect), CGRectGetMidY(rect)}, nullptr);
    }

    TestDriver driver{{.size = {320, 480}}};
    std::shared_ptr<UIView> root;
    std::shared_ptr<Rows> rows;
};

TEST_F(UITableViewTest, BuildsOnlyVisibleRowsAndReusesCellsThatLeave) {
    auto table = makeTable();
    std::size_t visibleAtStart = table->visibleCells().size();
    // The counts match, so every cell request so far was for a row on screen.
    EXPECT_EQ(rows->cellRequests, int(visibleAtStart)); // nothing built off screen
    std::size_t mostVisible = visibleAtStart;
    // Steps of 37 match no row height, so the bounds' edges fall part-way through rows.
    for (CGFloat y = 0; y < table->contentSize().height; y += 37) {
        table->setContentOffset({0, y});
        mostVisible = std::max(mostVisible, table->visibleCells().size());
        // The cells on screen are exactly the rows that meet the bounds.
        for (const auto& path : table->indexPathsForVisibleRows()) {
            EXPECT_TRUE(CGRectIntersectsRect(table->rectForRowAtIndexPath(path), table->bounds()));
        }
    }
    EXPECT_EQ(table->indexPathsForVisibleRows().back().row(), 199);
    // Across all 200 rows, at most two cells are built beyond the most ever on screen; every other
    // row is served from reuse.
    EXPECT_LE(SizedCell::created, int(mostVisible) + 2);
}

TEST_F(UITableViewTest, AReusedCellCarriesNothingOver) {
    auto table = makeTable();
    // Tapping row 0 selects it.
    driver.tap(centreOf(*table, 0));
    auto first = std::static_pointer_cast<SizedCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isSelected());
    // Pressed again until it lights up, then scrolled away from under the finger: the cell
    // goes back to the pool both selected and highlighted.
    driver.touchDown(centreOf(*table, 0));
    // 0.3 s passes the highlight delay, so the cell lights while the finger is still down.
    driver.advance(0.3);
    ASSERT_TRUE(first->isHighlighted());
    // Only a weak hold is left, so the cell lives on only if the table keeps it on screen or in
    // its pool.
    std::weak_ptr<SizedCell> watched = first;
    first.reset();

    // Scrolling 2000 points takes row 0 off screen, and its cell goes back to the pool for rows
    // further down.
    for (CGFloat y = 0; y <= 2000; y += 20) {
        table->setContentOffset({0, y});
    }
    driver.touchUp();
    auto cell = watched.lock();
    ASSERT_TRUE(cell);
    ASSERT_GT(cell->reuses, 0); // handed out again for another row
    EXPECT_NE(cell->row, 0);
    // Neither the old selection nor the highlight travels with the cell to its new row.
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(table->indexPathForCell(*cell), NSIndexPath::indexPathForRow(cell->row, 0));

    // The selection stays with the row, not with the cell.
    table->setContentOffset({0, 0});
    EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->isSelected());
}

TEST_F(UITableViewTest, RowHeightsComeFromTheCellsConstraints) {
    auto table = makeTable();
    CGFloat y = 0;
    // Row n starts at the sum of the rows above it: 0, 42, 94, 156, 228, 310.
    for (std::size_t row = 0; row < 6; ++row) {
        CGRect rect = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(NSInteger(row), 0));
        EXPECT_EQ(rect, CGRectMake(0, y, 320, rowHeight(row))) << "row " << row;
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(NSInteger(row), 0));
        EXPECT_EQ(cell->frame(), rect);
        y += rowHeight(row);
    }
    // Scrolled through, the content is exactly the sum of the measured rows.
    table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(199, 0),
                                  UITableViewScrollPosition::bottom, false);
    CGFloat total = 0;
    for (std::size_t row = 0; row < 200; ++row) {
        total += rowHeight(row);
    }
    EXPECT_EQ(table->contentSize().height, total);
    // 40 groups of 310 make 12,400 of content. With the last row at the bottom of a 480-point
    // table, the offset is 12,400 - 480 = 11,920.
    EXPECT_EQ(table->contentOffset().y, total - 480);
}

TEST_F(UITableViewTest, ReloadingMeasuresAgain) {
    auto table = makeTable();
    // Ten rows with a box of 50 each measure 72.
    rows->heights.assign(10, 50);
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)).size.height, 72);

    // One row reloaded: only its cell is asked for again, and the rows below move.
    int before = rows->cellRequests;
    rows->heights[1] = 100;
    table->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)},
                                  UITableViewRowAnimation::none);
    // Exactly one new cell request is expected, for row 1.
    EXPECT_EQ(rows->cellRequests, before + 1);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).size.height, 122);
    // Row 2 now starts after row 0's 72 and row 1's 100 + 22 = 122.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)).origin.y, 72 + 122);
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0))->frame().origin.y,
              72 + 122);
}

// Each row gets back the cell it showed: a reload of unchanged data then changes no cell, and
// no layout has to be solved again.
TEST_F(UITableViewTest, ReloadingHandsEachRowItsOwnCellBack) {
    auto table = makeTable();
    table->setContentOffset({0, 300});
    root->layoutIfNeeded();
    auto paths = table->indexPathsForVisibleRows();
    ASSERT_GT(paths.size(), 2u);
    std::vector<UITableViewCell*> before;
    for (const auto& path : paths) {
        // Raw addresses, compared after the reload to show that each row got back the very same
        // cell object.
        before.push_back(table->cellForRowAtIndexPath(path).get());
    }
    table->reloadData();
    root->layoutIfNeeded();
    ASSERT_EQ(table->indexPathsForVisibleRows(), paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(table->cellForRowAtIndexPath(paths[i]).get(), before[i])
            << "row " << paths[i].row();
    }
}

TEST_F(UITableViewTest, RowsMeasuredWhileScrollingUpDoNotMoveWhatIsOnScreen) {
    auto table = makeTable();
    table->setContentOffset({0, 6000}); // far down: the rows above were never measured
    for (int step = 0; step < 80; ++step) {
        // The last visible cell is the reference. Its window y must rise by exactly the 10 points
        // scrolled, even when rows coming in above are measured at heights other than the
        // estimate.
        auto anchor = table->visibleCells().back();
        CGFloat before = anchor->convertPoint(CGPointZero, nullptr).y;
        table->setContentOffset({0, table->contentOffset().y - 10});
        // A cell that has left the screen has no index path and is not a valid reference for this
        // step.
        if (!table->indexPathForCell(*anchor)) {
            continue;
        }
        EXPECT_EQ(anchor->convertPoint(CGPointZero, nullptr).y, before + 10) << "step " << step;
    }
}

TEST_F(UITableViewTest, SelectingCanReloadAndScrollAtOnce) {
    auto table = makeTable();
    // The selection callback replaces the data with 30 rows of box 100 (122 per row), reloads, and
    // starts an animated scroll, all within the tap's handling.
    class Reloading : public Rows {
    public:
        std::weak_ptr<UITableView> table;
        void didSelectRowAtIndexPath(UITableView& view, const NSIndexPath& path) override {
            Rows::didSelectRowAtIndexPath(view, path);
            heights.assign(30, 100);
            view.reloadData();
            view.scrollToRowAtIndexPath(path, UITableViewScrollPosition::top, true);
        }
    };
    auto reloading = std::make_shared<Reloading>();
    reloading->heights = rows->heights;
    rows = reloading;
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->layoutIfNeeded();
    driver.tap(centreOf(*table, 3));
    // One second of driver time lets the animated scroll finish.
    driver.advance(1);
    // Row 3 at the top has three rows of 122 above it, so the offset is 366.
    EXPECT_EQ(table->contentOffset().y, 3 * 122);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)).size.height, 122);
}

// One reload scenario: how the table reached its offset, and how every row's box height changes.
struct ReloadCase {
    const char* name;
    bool scrolledThere; // rather than jumped: the rows above are measured
    CGFloat offset;
    int heightChange; // of every row, by the reload
};

class UITableViewReloadTest : public UITableViewTest,
                              public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(UITableViewReloadTest, KeepsTheFirstVisibleRowInPlace) {
    const ReloadCase& c = GetParam();
    auto table = makeTable();
    if (c.scrolledThere) {
        // The last step is clamped, so the walk ends exactly on the case's offset.
        for (CGFloat y = 0; y < c.offset; y += 40) {
            table->setContentOffset({0, std::min(y + 40, c.offset)});
        }
    } else {
        table->setContentOffset({0, c.offset});
    }
    NSIndexPath first = table->indexPathsForVisibleRows().front();
    // Window y of the first visible row, compared after the reload.
    CGFloat onScreen = table->cellForRowAtIndexPath(first)->convertPoint(CGPointZero, nullptr).y;
    for (auto& height : rows->heights) {
        // Every box changes by the same amount, so rowHeight still gives each row's new height.
        height += c.heightChange;
    }
    table->reloadData();
    root->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(first);
    ASSERT_TRUE(cell);
    // The first visible row keeps its place on screen, although the rows above it may have changed
    // height.
    EXPECT_EQ(cell->convertPoint(CGPointZero, nullptr).y, onScreen);
    EXPECT_EQ(cell->frame().size.height, rowHeight(std::size_t(first.row())));
    // Rows further down follow from the new heights.
    auto next = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(first.row() + 1, 0));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->convertPoint(CGPointZero, nullptr).y,
              onScreen + rowHeight(std::size_t(first.row())));
}

// Each case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, UITableViewReloadTest,
                         testing::Values(ReloadCase{"scrolledSameData", true, 2010, 0},
                                         ReloadCase{"jumpedSameData", false, 3000, 0},
                                         ReloadCase{"scrolledTallerRows", true, 1500, 15},
                                         ReloadCase{"jumpedShorterRows", false, 2500, -10}),
                         [](const testing::TestParamInfo<ReloadCase>& info) {
                             return info.param.name;
                         });

TEST_F(UITableViewTest, FewerRowsAfterAReloadPullTheOffsetBack) {
    auto table = makeTable();
    table->setContentOffset({0, 3000});
    rows->heights.assign(20, 28); // 20 rows of 50 points
    table->reloadData();
    // 20 rows of 50 make 1,000 of content. The old offset of 3,000 lies beyond it, so the table
    // pulls back to the last screenful, 1,000 - 480 = 520.
    EXPECT_EQ(table->contentOffset().y, 1000 - 480);
}

struct ScrollCase {
    NSInteger row;
    UITableViewScrollPosition position;
    bool animated;
};

class UITableViewScrollTest : public UITableViewTest,
                              public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(UITableViewScrollTest, PutsTheRowWhereAsked) {
    const ScrollCase& c = GetParam();
    auto table = makeTable();
    // 10 points above and 30 below leave a visible band running from offset + 10 to offset + 450
    // in content y.
    table->setContentInset({10, 0, 30, 0});
    NSIndexPath path = NSIndexPath::indexPathForRow(c.row, 0);
    table->scrollToRowAtIndexPath(path, c.position, c.animated);
    // Lets the animated cases finish; the unanimated ones are already in place.
    driver.advance(1);
    CGRect rect = table->rectForRowAtIndexPath(path);
    CGFloat y = table->contentOffset().y;
    CGFloat visibleTop = y + 10;
    CGFloat visibleBottom = y + 480 - 30;
    switch (c.position) {
    case UITableViewScrollPosition::top:
        EXPECT_EQ(rect.origin.y, visibleTop);
        break;
    case UITableViewScrollPosition::middle:
        EXPECT_NEAR(CGRectGetMidY(rect), (visibleTop + visibleBottom) / 2, 1e-9);
        break;
    case UITableViewScrollPosition::bottom:
    // Row 80 starts at 16 × 310 = 4,960, well below the first screen. With no position given, it
    // is expected to end at the bottom edge, as it does for bottom.
    case UITableViewScrollPosition::none:
        EXPECT_EQ(CGRectGetMaxY(rect), visibleBottom);
        break;
    }
    // The row's cell must be loaded once the row is in view.
    EXPECT_TRUE(table->cellForRowAtIndexPath(path));
}

INSTANTIATE_TEST_SUITE_P(Positions, UITableViewScrollTest,
                         ::testing::Values(ScrollCase{50, UITableViewScrollPosition::top, false},
                                           ScrollCase{50, UITableViewScrollPosition::top, true},
                                           ScrollCase{120, UITableViewScrollPosition::middle, true},
                                           ScrollCase{80, UITableViewScrollPosition::bottom, false},
                                           ScrollCase{80, UITableViewScrollPosition::none, true}));

TEST_F(UITableViewTest, ScrollingToTheTopRowStopsAtTheInsetAndTheLastRowAtTheEnd) {
    auto table = makeTable();
    table->setContentInset({10, 0, 30, 0});
    table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(199, 0),
                                  UITableViewScrollPosition::top, false);
    // The last row cannot reach the top, so the offset stops at the largest one allowed.
    EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
    table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0),
                                  UITableViewScrollPosition::top, true);
    driver.advance(1);
    // With the first row at the top, the 10-point inset above it shows, so the offset is -10.
    EXPECT_EQ(table->contentOffset().y, -10);
}

TEST_F(UITableViewTest, APressHighlightsAfterADelayAndSelectsOnTouchUp) {
    auto table = makeTable();
    auto cellAt = [&](NSInteger row) {
        return std::static_pointer_cast<SizedCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    };
    driver.touchDown(centreOf(*table, 2));
    // At 0.05 s the highlight has not shown; by 0.2 s it has.
    driver.advance(0.05);
    EXPECT_FALSE(cellAt(2)->isHighlighted());
    driver.advance(0.15);
    EXPECT_TRUE(cellAt(2)->isHighlighted());
    driver.touchUp();
    // Lifting takes the highlight off, selects the row and reports it to the delegate once.
    EXPECT_FALSE(cellAt(2)->isHighlighted());
    EXPECT_TRUE(cellAt(2)->isSelected());
    EXPECT_EQ(rows->selected, (std::vector<NSIndexPath>{NSIndexPath::indexPathForRow(2, 0)}));
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(2, 0));

    // A quick tap still shows the highlight before it selects.
    driver.tap(centreOf(*table, 4), 0.02);
    EXPECT_EQ(cellAt(4)->highlightChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(rows->selected.back(), NSIndexPath::indexPathForRow(4, 0));
    EXPECT_FALSE(cellAt(2)->isSelected()); // one selected row at a time

    // A row that may not be highlighted is not selected either.
    rows->notHighlightable.insert(5);
    driver.tap(centreOf(*table, 5));
    EXPECT_TRUE(cellAt(5)->highlightChanges.empty());
    // Only rows 2 and 4 have been selected; row 5 added nothing.
    EXPECT_EQ(rows->selected.size(), 2u);
}

TEST_F(UITableViewTest, ARowWithInteractionOffIsNeitherHighlightedNorSelected) {
    auto table = makeTable();
    auto cellAt = [&](NSInteger row) {
        return std::static_pointer_cast<SizedCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    };
    // With interaction off, the tap on row 1 neither lights it nor selects it.
    cellAt(1)->setUserInteractionEnabled(false);
    driver.tap(centreOf(*table, 1));
    EXPECT_TRUE(cellAt(1)->highlightChanges.empty());
    EXPECT_FALSE(cellAt(1)->isSelected());

    // Switched off while the finger is down: the press comes to nothing.
    driver.touchDown(centreOf(*table, 3));
    driver.advance(0.2);
    EXPECT_TRUE(cellAt(3)->isHighlighted());
    // Turning interaction off mid-press drops the highlight and cancels the selection that lifting
    // would have made.
    cellAt(3)->setUserInteractionEnabled(false);
    driver.touchUp();
    EXPECT_FALSE(cellAt(3)->isHighlighted());
    EXPECT_FALSE(cellAt(3)->isSelected());
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(UITableViewTest, APressThatTurnsIntoADragNeitherHighlightsNorSelects) {
    auto table = makeTable();
    auto cell = std::static_pointer_cast<SizedCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)));
    CGPoint start = centreOf(*table, 3);

    // Moving on before the delay: the row never lights up.
    driver.touchDown(start);
    driver.advance(0.05);
    // Moving 12 points up before the delay turns the press into a scroll, so the offset grows and
    // the row never lights.
    driver.touchMove({start.x, start.y - 12});
    driver.advance(0.3);
    driver.touchUp();
    EXPECT_TRUE(cell->highlightChanges.empty());
    EXPECT_GT(table->contentOffset().y, 0);

    // Moving after the highlight showed takes it away again, and nothing is selected.
    driver.advance(2);
    table->setContentOffset({0, 0});
    start = centreOf(*table, 3);
    driver.touchDown(start);
    driver.advance(0.3);
    EXPECT_TRUE(cell->isHighlighted());
    driver.touchMove({start.x, start.y - 5}); // within the slop: still a press
    EXPECT_TRUE(cell->isHighlighted());
    // At 15 points the move is past the slop, so the press becomes a drag and the highlight goes.
    driver.touchMove({start.x, start.y - 15});
    EXPECT_FALSE(cell->isHighlighted());
    driver.touchUp();
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(UITableViewTest, AViewInTheRowThatTakesTouchesKeepsTheRowUnselected) {
    std::vector<std::shared_ptr<TouchTaker>> takers;
    rows->configure = [&](SizedCell& cell, NSInteger) {
        // Cells are reused, so each cell gets a taker only the first time it is configured.
        if (cell.box->subviews().empty()) {
            auto taker = std::make_shared<TouchTaker>();
            taker->setTranslatesAutoresizingMaskIntoConstraints(false);
            cell.box->addSubview(taker);
            NSLayoutConstraint::activateConstraints({
                taker->leadingAnchor().constraintEqualToAnchor(cell.box->leadingAnchor()),
                taker->trailingAnchor().constraintEqualToAnchor(cell.box->trailingAnchor()),
                taker->topAnchor().constraintEqualToAnchor(cell.box->topAnchor()),
                taker->bottomAnchor().constraintEqualToAnchor(cell.box->bottomAnchor()),
            });
            takers.push_back(taker);
        }
    };
    auto table = makeTable();
    root->layoutIfNeeded();
    auto cell = std::static_pointer_cast<SizedCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    auto taker = std::static_pointer_cast<TouchTaker>(cell->box->subviews().front());
    // The taker must have a real size for the touch to land on it.
    ASSERT_GT(taker->bounds().size.height, 0);
    driver.touchDown(centreOf(*table, 1));
    EXPECT_EQ(taker->began, 0); // held back while it may still become a drag
    driver.advance(0.2);
    // Once the 0.2 s delay passes, the held-back touch is delivered to the taker.
    EXPECT_EQ(taker->began, 1);
    driver.touchUp();
    EXPECT_EQ(taker->ended, 1);
    // The taker took the touch, so the row is not selected.
    EXPECT_TRUE(rows->selected.empty());

    // A drag cancels what the view was given.
    CGPoint start = centreOf(*table, 1);
    driver.touchDown(start);
    driver.advance(0.2);
    driver.touchMove({start.x, start.y - 40});
    // A 40-point drag becomes a scroll, so the taker gets a cancel rather than an end.
    EXPECT_EQ(taker->cancelled, 1);
    driver.touchUp();
}

TEST_F(UITableViewTest, GroupedSectionsGetHeadersFootersAndTheirBackdrop) {
    class Sections : public Rows {
    public:
        // Two sections, with one row and then two. Section 0 has no header view but 15 points of
        // header space, section 1 has a header sized by its content, and every footer is 15.
        NSInteger numberOfSectionsInTableView(UITableView&) override { return 2; }
        NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override {
            return section == 0 ? 1 : 2;
        }
        std::shared_ptr<UIView> viewForHeaderInSection(UITableView& table,
                                                       NSInteger section) override {
            if (section == 0) {
                return nullptr;
            }
            // Each call adds one more 30-point box to the dequeued header's content view.
            auto header = table.dequeueReusableHeaderFooterViewWithIdentifier("Header");
            auto box = std::make_shared<UIView>();
            box->setTranslatesAutoresizingMaskIntoConstraints(false);
            header->contentView()->addSubview(box);
            auto& margins = header->contentView()->layoutMarginsGuide();
            NSLayoutConstraint::activateConstraints({
                box->topAnchor().constraintEqualToAnchor(margins.topAnchor()),
                box->bottomAnchor().constraintEqualToAnchor(margins.bottomAnchor()),
                box->heightAnchor().constraintEqualToConstant(30),
            });
            return header;
        }
        CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override {
            return section == 0 ? 15 : UITableViewAutomaticDimension;
        }
        CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 15; }
    };
    auto sections = std::make_shared<Sections>();
    sections->heights.assign(3, 20);
    rows = sections;
    auto table =
        std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480), UITableViewStyle::insetGrouped);
    root->addSubview(table);
    table->registerClass([] { return SizedCell::make(); }, "Sized");
    table->registerClassForHeaderFooterView<UITableViewHeaderFooterView>("Header");
    table->setDataSource(rows);
    table->setDelegate(rows);
    // The 20-point side margins inset the grouped rows to x 20, width 280.
    table->setLayoutMargins({0, 20, 0, 20});
    root->layoutIfNeeded();

    // 15 above section 0, its row, 15 below; section 1's header measures 8 + 30 + 8.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)),
              CGRectMake(20, 15, 280, 42));
    ASSERT_TRUE(table->headerViewForSection(1));
    // Section 1's header spans the full width from y 72; its rows follow at 118 and 160.
    EXPECT_EQ(table->headerViewForSection(1)->frame(), CGRectMake(0, 72, 320, 46));
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)).origin.y,
              72 + 46 + 42);
    // Section 1's two rows (84) and its footer (15) end the content at 217.
    EXPECT_EQ(table->contentSize().height, 72 + 46 + 84 + 15);
    // The rows of a section share one rounded backdrop; the cell sits inside it.
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1));
    auto backdrop = cell->superview();
    ASSERT_NE(backdrop, table);
    // The backdrop starts where section 1's rows do, at 118, and covers both rows.
    EXPECT_EQ(backdrop->frame(), CGRectMake(20, 118, 280, 84));
    EXPECT_GT(backdrop->layer().cornerRadius(), 0);
    EXPECT_EQ(cell->convertRect(cell->bounds(), table.get()), CGRectMake(20, 160, 280, 42));
    // A tap on it still reaches the table.
    driver.tap(table->convertPoint({160, 180}, nullptr));
    EXPECT_EQ(rows->selected, (std::vector<NSIndexPath>{NSIndexPath::indexPathForRow(1, 1)}));
}

TEST_F(UITableViewTest, CellMarginsFollowTheReadableWidthWhenAsked) {
    auto table = makeTable(UITableViewStyle::plain, CGRectMake(0, 0, 1000, 480));
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(cell->contentView()->layoutMargins().left, table->layoutMargins().left);
    table->setCellLayoutMarginsFollowReadableWidth(true);
    root->layoutIfNeeded();
    cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    // On a 1,000-wide table, the readable width of 672 leaves (1000 - 672) / 2 = 164 on each side.
    EXPECT_EQ(cell->contentView()->layoutMargins().left, (1000 - 672) / 2);
    EXPECT_EQ(cell->contentView()->layoutMargins().right, (1000 - 672) / 2);
    auto box = std::static_pointer_cast<SizedCell>(cell)->box;
    // The box is pinned to the margins, so it takes the readable width.
    EXPECT_EQ(box->frame().size.width, 672);
}

TEST_F(UITableViewTest, SeparatorsFollowTheSeparatorStyle) {
    auto table = makeTable();
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    // Counts visible subviews of the cell, other than the content view, that are at most one point
    // high; this matches the separator.
    auto visibleHairlines = [&] {
        int count = 0;
        for (auto& view : cell->subviews()) {
            if (view != cell->contentView() && !view->isHidden() &&
                view->frame().size.height <= 1) {
                ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(visibleHairlines(), 1);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::none);
    EXPECT_EQ(visibleHairlines(), 0);
}

TEST_F(UITableViewTest, DequeueingAnUnregisteredIdentifierIsFatal) {
    auto table = makeTable();
    // Dequeuing an unregistered identifier with an index path ends the process with a message
    // naming it. Without an index path, the call returns null.
    EXPECT_DEATH(table->dequeueReusableCellWithIdentifier("Nobody", {}), "Nobody");
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Nobody"), nullptr);
}

struct StartCase {
    const char* name;
    CGFloat estimate; // 0: the table's fallback
    UIEdgeInsets safeArea;
    UIEdgeInsets inset;
};

class UITableViewStartTest : public UITableViewTest,
                             public ::testing::WithParamInterface<StartCase> {};

// However far the measured rows are from the estimate, a new table shows its first row at the
// top of what is visible.
TEST_P(UITableViewStartTest, ANewTableStartsAtItsFirstRow) {
    const StartCase& c = GetParam();
    driver.window().setScale(2);
    driver.window().setSafeAreaInsets(c.safeArea);
    auto table = std::make_shared<UITableView>(CGRectZero, UITableViewStyle::plain);
    table->registerClass([] { return SizedCell::make(); }, "Sized");
    table->setEstimatedRowHeight(c.estimate);
    table->setContentInset(c.inset);
    table->setDataSource(rows);
    table->setDelegate(rows);
    driver.start(table);

    // Content starts below both the safe area and the inset. Under a bar with the 30-point bottom
    // inset, the top is 47 + 0, so the offset is -47.
    CGFloat top = c.safeArea.top + c.inset.top;
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, -top));
    auto first = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(first);
    // The first row sits at that top, both by its window frame and as the driver sees it on
    // screen.
    EXPECT_EQ(TestDriver::frameInWindow(*first), CGRectMake(0, top, 320, rowHeight(0)));
    EXPECT_EQ(driver.visibleFrame(*first), CGRectMake(0, top, 320, rowHeight(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Estimates, UITableViewStartTest,
    testing::Values(StartCase{"fallbackEstimate", 0, {}, {}},
                    StartCase{"tallEstimate", 150, {}, {}}, StartCase{"shortEstimate", 10, {}, {}},
                    StartCase{"underABar", 150, {47, 0, 34, 0}, {}},
                    StartCase{"underABarWithAnInset", 10, {47, 0, 34, 0}, {0, 0, 30, 0}}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// A picture of fixed proportions in each row, and a one-pixel rule below it: rows are as tall as
// the width and the display scale make them.
class PictureCell : public UITableViewCell {
public:
    // Picture and rule each span the margins side to side and stack top to bottom, so a row
    // measures margins, plus a quarter of the inner width, plus the rule.
    static std::shared_ptr<PictureCell> make() {
        auto cell = std::make_shared<PictureCell>();
        cell->picture = std::make_shared<UIView>();
        cell->rule = std::make_shared<UIView>();
        const auto& content = cell->contentView();
        UILayoutGuide& margins = content->layoutMarginsGuide();
        for (const auto& view : {cell->picture, cell->rule}) {
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            content->addSubview(view);
            NSLayoutConstraint::activateConstraints({
                view->leadingAnchor().constraintEqualToAnchor(margins.leadingAnchor()),
                view->trailingAnchor().constraintEqualToAnchor(margins.trailingAnchor()),
            });
        }
        // Kept so that a change of display scale can reset the rule to one pixel.
        cell->ruleHeight = cell->rule->heightAnchor().constraintEqualToConstant(1);
        NSLayoutConstraint::activateConstraints({
            cell->picture->topAnchor().constraintEqualToAnchor(margins.topAnchor()),
            cell->picture->heightAnchor().constraintEqualToAnchorMultiplier(
                cell->picture->widthAnchor(), 0.25),
            cell->rule->topAnchor().constraintEqualToAnchor(cell->picture->bottomAnchor()),
            cell->rule->bottomAnchor().constraintEqualToAnchor(margins.bottomAnchor()),
            cell->ruleHeight,
        });
        return cell;
    }
    void traitCollectionDidChange(const UITraitCollection* previous) override {
        UITableViewCell::traitCollectionDidChange(previous);
        // One pixel in points: 0.5 at scale 2, 1/3 at scale 3.
        ruleHeight->setConstant(1 / traitCollection().displayScale);
    }

    std::shared_ptr<UIView> picture;
    std::shared_ptr<UIView> rule;
    std::shared_ptr<NSLayoutConstraint> ruleHeight;
};

class Pictures : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Thirty identical rows; their heights come only from the cells' constraints.
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 30; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        return table.dequeueReusableCellWithIdentifier("Picture", path);
    }
};

TEST_F(UITableViewTest, RowsAreMeasuredAgainForANewWidthOrScale) {
    driver.window().setScale(2);
    auto table = std::make_shared<UITableView>(CGRectZero, UITableViewStyle::plain);
    // Keeps the safe area from insetting the content, so rows are expected to start at content y
    // 0.
    table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::never);
    table->registerClass([] { return PictureCell::make(); }, "Picture");
    auto pictures = std::make_shared<Pictures>();
    table->setDataSource(pictures);
    table->setDelegate(pictures);
    driver.start(table);

    // Each row as a table made in these conditions would measure it.
    auto expectRowsFit = [&](CGFloat width, CGFloat scale) {
        // The picture is a quarter of the width inside 16-point side margins: at 320 wide, 288 ×
        // 0.25 = 72. Adding 11-point margins top and bottom and a rule of 0.5 at scale 2 gives
        // 94.5 per row.
        CGFloat picture = (width - 2 * 16) * 0.25;
        CGFloat height = 2 * 11 + picture + 1 / scale;
        CGFloat y = 0;
        for (const auto& path : table->indexPathsForVisibleRows()) {
            // Rows start at 0 with no gaps, so each row's index is its y divided by the row
            // height, rounded.
            ASSERT_EQ(path.row(), NSInteger(y / height + 0.5));
            auto cell = std::static_pointer_cast<PictureCell>(table->cellForRowAtIndexPath(path));
            for (CGRect rect : {table->rectForRowAtIndexPath(path), cell->frame()}) {
                EXPECT_NEAR(rect.origin.y, y, 1e-9) << "row " << path.row(); // thirds add up
                EXPECT_EQ(rect.size, CGSizeMake(width, height)) << "row " << path.row();
            }
            EXPECT_EQ(cell->picture->frame().size, CGSizeMake(width - 32, picture));
            y += height;
        }
    };
    expectRowsFit(320, 2);

    // At 400 wide and scale 2, each row is 92 + 22 + 0.5 = 114.5.
    driver.window().setSize({400, 480});
    driver.window().layoutIfNeeded();
    expectRowsFit(400, 2);

    // At scale 3, the rule becomes 1/3 and rows are 114 + 1/3 tall.
    driver.window().setScale(3);
    driver.window().layoutIfNeeded();
    expectRowsFit(400, 3);

    driver.window().setSize({320, 480});
    driver.window().setScale(1);
    driver.window().layoutIfNeeded();
    expectRowsFit(320, 1);
}

struct StillTableCase {
    const char* name;
    std::size_t rows;
    bool scrollEnabled;
    bool alwaysBounce;
};

class UITableViewStillTest : public UITableViewTest,
                             public ::testing::WithParamInterface<StillTableCase> {};

// Where the table cannot move under the finger, a press is still only for the row it began
// on: lifted on another row, it selects nothing.
TEST_P(UITableViewStillTest, APressLiftedOnAnotherRowSelectsNothing) {
    const StillTableCase& c = GetParam();
    // Cuts the data to the case's row count; in the three-row case the rows fit on screen.
    rows->heights.resize(c.rows);
    auto table = std::make_shared<UITableView>(CGRectZero, UITableViewStyle::plain);
    table->registerClass([] { return SizedCell::make(); }, "Sized");
    table->setScrollEnabled(c.scrollEnabled);
    table->setAlwaysBounceVertical(c.alwaysBounce);
    table->setDataSource(rows);
    table->setDelegate(rows);
    driver.start(table);

    CGPoint first = centreOf(*table, 0);
    CGPoint third = centreOf(*table, 2);
    driver.touchDown(first);
    driver.advance(0.3);
    // The finger leaves row 0 in two moves, first 10 points and then to row 2's centre.
    driver.touchMove({first.x, first.y + 10});
    driver.touchMove(third);
    driver.advance(0.1);
    driver.touchUp(third);
    driver.settle();
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // The table did not move under the finger.
    EXPECT_EQ(table->contentOffset(), CGPointZero);
    for (const auto& cell : table->visibleCells()) {
        EXPECT_FALSE(cell->isSelected());
        EXPECT_FALSE(cell->isHighlighted());
    }

    // A press that stays on its row still selects it.
    ASSERT_TRUE(driver.tap(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
    EXPECT_EQ(rows->selected, (std::vector<NSIndexPath>{NSIndexPath::indexPathForRow(1, 0)}));
}

INSTANTIATE_TEST_SUITE_P(Tables, UITableViewStillTest,
                         testing::Values(StillTableCase{"scrollingOff", 200, false, true},
                                         StillTableCase{"fewRowsNoBounce", 3, true, false}),
                         [](const testing::TestParamInfo<StillTableCase>& info) {
                             return info.param.name;
                         });

// A row pressed when the data is reloaded: the cell it had goes back to the pool lit, and
// must come out of it as any other.
TEST_F(UITableViewTest, AReloadDuringAPressLeavesNoCellHighlighted) {
    auto table = std::make_shared<UITableView>(CGRectZero, UITableViewStyle::plain);
    table->registerClass([] { return SizedCell::make(); }, "Sized");
    table->setDataSource(rows);
    table->setDelegate(rows);
    driver.start(table);

    driver.touchDown(centreOf(*table, 2));
    driver.advance(0.3);
    auto pressed = std::static_pointer_cast<SizedCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(pressed->isHighlighted());
    // The reload comes while row 2 is lit, so its cell goes back to the pool still highlighted.
    table->reloadData();
    driver.window().layoutIfNeeded();
    // After layout, no visible cell, new or reused, carries the highlight.
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted()) << table->indexPathForCell(*cell)->row();
    // Lifting on row 2 after the reload must not light any cell again.
    driver.touchUp(centreOf(*table, 2));
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted()) << table->indexPathForCell(*cell)->row();
}

// A controller that serves its own grouped table as data source, with three rows.
class ThreeRows : public UITableViewController {
public:
    ThreeRows()
        : UITableViewController(UITableViewStyle::grouped) {}
    void viewDidLoad() override {
        // Registers the cell class on the table the controller made.
        tableView()->registerClass([] { return SizedCell::make(); }, "Sized");
    }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        return table.dequeueReusableCellWithIdentifier("Sized", path);
    }
};

TEST_F(UITableViewTest, ATableViewControllerServesItsOwnTable) {
    auto controller = std::make_shared<ThreeRows>();
    auto table = controller->tableView();
    EXPECT_EQ(table->style(), UITableViewStyle::grouped);
    // The controller has made itself the table's data source.
    EXPECT_EQ(table->dataSource().lock().get(),
              static_cast<UITableViewDataSource*>(controller.get()));
    table->setFrame(CGRectMake(0, 0, 320, 480));
    root->addSubview(table);
    root->layoutIfNeeded();
    EXPECT_EQ(table->visibleCells().size(), 3u);

    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false,
                                UITableViewScrollPosition::none);
    // Appearing clears the selection that was just made.
    controller->viewWillAppear(false);
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // The table holds its controller weakly: the screen goes when its owner lets it go.
    std::weak_ptr<ThreeRows> watched = controller;
    controller.reset();
    table->removeFromSuperview();
    table.reset();
    // Once the test's strong hold is gone, the table's hold on the controller does not keep it
    // alive.
    EXPECT_TRUE(watched.expired());
}

} // namespace
