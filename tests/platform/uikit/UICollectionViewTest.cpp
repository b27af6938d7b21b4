/*
 * Checks UICollectionView with a horizontal flow layout over a strip of 150 numbered cells. It
 * covers item frames and content size, which cells exist while scrolling, centring an item, and
 * handling of taps, drags and disabled interaction. Strip is both the data source and the
 * flow-layout delegate: it gives each item its width and records selections. NumberCell counts its
 * creations and logs every highlight change, so reuse and highlight timing can be checked. The
 * collection is 390x50 with section insets of 4 at the sides and 7 above and below, 8 points
 * between items and a content inset of 16 on each side.
 */
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UICollectionViewDelegateFlowLayout.h"

#include "platform/backend/TestDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NumberCell : public UICollectionViewCell {
public:
    // Counts every construction; SetUp resets it to zero for each test.
    static int created;
    NumberCell() { ++created; }
    void setHighlighted(bool highlighted) override {
        UICollectionViewCell::setHighlighted(highlighted);
        highlightChanges.push_back(highlighted);
    }
    void prepareForReuse() override {
        UICollectionViewCell::prepareForReuse();
        // Clears the item and the highlight log so a reused cell does not carry its last item's
        // record.
        item = -1;
        highlightChanges.clear();
    }
    NSInteger item = -1;
    std::vector<bool> highlightChanges;
};
int NumberCell::created = 0;

// A strip of numbered items, 36 points wide below 100 and 46 from 100 on.
class Strip : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    NSInteger count = 150;
    std::vector<NSIndexPath> selected;

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return count; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 const NSIndexPath& path) override {
        auto cell = std::static_pointer_cast<NumberCell>(
            view.dequeueReusableCellWithReuseIdentifier("Number", path));
        cell->item = path.item();
        return cell;
    }
    CGSize sizeForItemAtIndexPath(UICollectionView&, UICollectionViewFlowLayout&,
                                  const NSIndexPath& path) override {
        // Items 0 to 98 are 36 wide, and item 99, the hundredth, is the first at 46. Every item is
        // 36 high, which with insets of 7 above and below fills the 50-point height.
        return {path.item() + 1 < 100 ? 36.0 : 46.0, 36};
    }
    void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override {
        selected.push_back(path);
    }
};

class UICollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        NumberCell::created = 0;
        root = std::make_shared<UIView>(CGRectMake(0, 0, 390, 100));
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setScrollDirection(UICollectionViewScrollDirection::horizontal);
        layout->setMinimumLineSpacing(8);
        layout->setSectionInset({7, 4, 7, 4});
        collection = std::make_shared<UICollectionView>(CGRectMake(0, 0, 390, 50), layout);
        root->addSubview(collection);
        collection->registerClass<NumberCell>("Number");
        strip = std::make_shared<Strip>();
        collection->setDataSource(strip);
        collection->setDelegate(strip);
        collection->setContentInset({0, 16, 0, 16});
        driver.start(root);
    }
    NSIndexPath item(NSInteger i) { return NSIndexPath::indexPathForItem(i, 0); }

    // The window matches the root's 390x100.
    TestDriver driver{{.size = {390, 100}}};
    std::shared_ptr<UIView> root;
    std::shared_ptr<Strip> strip;
    std::shared_ptr<UICollectionView> collection;
};

TEST_F(UICollectionViewTest, FlowLayoutLinesItemsUpWithSpacingAndInsets) {
    EXPECT_EQ(collection->frameForItemAtIndexPath(item(0)), CGRectMake(4, 7, 36, 36));
    // Each narrow item takes 36 points plus 8 of spacing, 44 in all.
    EXPECT_EQ(collection->frameForItemAtIndexPath(item(1)), CGRectMake(4 + 36 + 8, 7, 36, 36));
    // Item 99 is numbered 100: the first wide one.
    CGRect ninetyNine = collection->frameForItemAtIndexPath(item(98));
    CGRect hundred = collection->frameForItemAtIndexPath(item(99));
    EXPECT_EQ(ninetyNine.size, CGSizeMake(36, 36));
    // After 99 narrow items, item 99 starts at 4 + 99 * 44 = 4360.
    EXPECT_EQ(hundred, CGRectMake(4 + 99 * 44, 7, 46, 36));
    CGRect last = collection->frameForItemAtIndexPath(item(149));
    // Content ends 4 points past the last item, the right section inset. It keeps the collection's
    // height because it scrolls only sideways.
    EXPECT_EQ(collection->contentSize().width, CGRectGetMaxX(last) + 4);
    EXPECT_EQ(collection->contentSize().height, 50);
}

TEST_F(UICollectionViewTest, OnlyVisibleItemsHaveCellsAndCellsAreReused) {
    auto visible = collection->indexPathsForVisibleItems();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), item(0));
    // At about 44 points per item, a 390-point width shows around nine items at a time.
    EXPECT_LT(visible.size(), 12u);
    // Steps 25 points at a time from the start offset of -16 up to the end offset, where 16 points
    // of content inset lie beyond the last item.
    for (CGFloat x = -16; x < collection->contentSize().width - 374; x += 25) {
        collection->setContentOffset({x, 0});
    }
    EXPECT_EQ(collection->indexPathsForVisibleItems().back(), item(149));
    // At most two more cells than were first shown may ever be made, so cells scrolled out of view
    // are reused.
    EXPECT_LE(NumberCell::created, int(visible.size()) + 2);
    for (auto& cell : collection->visibleCells()) {
        auto number = std::static_pointer_cast<NumberCell>(cell);
        EXPECT_EQ(collection->indexPathForCell(*cell), item(number->item));
        EXPECT_EQ(cell->frame(), collection->frameForItemAtIndexPath(item(number->item)));
    }
}

struct CentreCase {
    NSInteger item;
    // A concrete value pins the offset where clamping at an edge stops the item from reaching the
    // middle.
    double expectedOffset; // NaN: the item's centre lands in the middle
};

class UICollectionViewCentreTest : public UICollectionViewTest,
                                   public ::testing::WithParamInterface<CentreCase> {};

TEST_P(UICollectionViewCentreTest, ScrollsAnItemToTheMiddleWithinTheEdges) {
    const CentreCase& c = GetParam();
    // Animated, so the second advanced below lets the scroll finish before the offset is read.
    collection->scrollToItemAtIndexPath(item(c.item),
                                        UICollectionViewScrollPositionCenteredHorizontally, true);
    driver.advance(1);
    CGFloat x = collection->contentOffset().x;
    if (std::isnan(c.expectedOffset)) {
        EXPECT_EQ(CGRectGetMidX(collection->frameForItemAtIndexPath(item(c.item))) - x, 390 / 2.0);
    } else {
        EXPECT_EQ(x, c.expectedOffset);
    }
    EXPECT_TRUE(collection->cellForItemAtIndexPath(item(c.item)));
}

// The end offset is the right edge of item 149, plus the section inset 4 and the content inset 16,
// less the 390-point width. That edge is 4 + 99 * 44 + 51 * 54 - 8, since the 51 wide items take
// 46 + 8 each and the last one has no spacing after it.
INSTANTIATE_TEST_SUITE_P(Items, UICollectionViewCentreTest,
                         ::testing::Values(CentreCase{60, NAN}, CentreCase{120, NAN},
                                           CentreCase{0, -16}, // the start stays at its inset
                                           CentreCase{149, 4 + 99 * 44 + 51 * 54 - 8 + 4 + 16 -
                                                               390})); // the end likewise

TEST_F(UICollectionViewTest, TapHighlightsThenSelectsAndADragDoesNeither) {
    CGRect frame = collection->frameForItemAtIndexPath(item(2));
    CGPoint centre =
        collection->convertPoint({CGRectGetMidX(frame), CGRectGetMidY(frame)}, nullptr);
    driver.touchDown(centre);
    auto cell = std::static_pointer_cast<NumberCell>(collection->cellForItemAtIndexPath(item(2)));
    EXPECT_FALSE(cell->isHighlighted());
    // The highlight waits 0.2 seconds, so a touch that turns into a drag never lights the cell.
    driver.advance(0.2);
    EXPECT_TRUE(cell->isHighlighted());
    driver.touchUp();
    // The cell lights once, goes out once when the finger lifts, and the item is then selected.
    EXPECT_EQ(cell->highlightChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(strip->selected, (std::vector<NSIndexPath>{item(2)}));

    cell->highlightChanges.clear();
    driver.drag(centre, {centre.x - 100, centre.y}, 0.1);
    driver.advance(2);
    EXPECT_TRUE(cell->highlightChanges.empty());
    EXPECT_EQ(strip->selected.size(), 1u);
    // The drag scrolled away from the start offset of -16 instead of selecting anything.
    EXPECT_GT(collection->contentOffset().x, -16);
}

TEST_F(UICollectionViewTest, AnItemWithInteractionOffIsNeitherHighlightedNorSelected) {
    auto centreOf = [&](NSInteger i) {
        CGRect frame = collection->frameForItemAtIndexPath(item(i));
        return collection->convertPoint({CGRectGetMidX(frame), CGRectGetMidY(frame)}, nullptr);
    };
    auto cellAt = [&](NSInteger i) {
        return std::static_pointer_cast<NumberCell>(collection->cellForItemAtIndexPath(item(i)));
    };
    // Cell 1 ignores touches from the start, so the tap neither highlights nor selects it.
    cellAt(1)->setUserInteractionEnabled(false);
    driver.tap(centreOf(1));
    EXPECT_TRUE(cellAt(1)->highlightChanges.empty());
    EXPECT_FALSE(cellAt(1)->isSelected());

    // Switched off while the finger is down: the press comes to nothing.
    driver.touchDown(centreOf(3));
    driver.advance(0.2);
    EXPECT_TRUE(cellAt(3)->isHighlighted());
    // Interaction is turned off after the highlight. Lifting the finger then clears the highlight
    // without selecting.
    cellAt(3)->setUserInteractionEnabled(false);
    driver.touchUp();
    EXPECT_FALSE(cellAt(3)->isHighlighted());
    EXPECT_FALSE(cellAt(3)->isSelected());
    EXPECT_TRUE(strip->selected.empty());
}

TEST_F(UICollectionViewTest, ReloadAsksForEverythingAgain) {
    strip->count = 3;
    collection->reloadData();
    EXPECT_EQ(collection->numberOfItemsInSection(0), 3);
    EXPECT_EQ(collection->visibleCells().size(), 3u);
    // Three narrow items, two gaps of 8 and side insets of 4: 4 + 108 + 16 + 4 = 132.
    EXPECT_EQ(collection->contentSize().width, 4 + 3 * 36 + 2 * 8 + 4);
}

} // namespace
