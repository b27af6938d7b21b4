/*
 * Checks how the stack view lays out three boxes of fixed intrinsic size (40×20, 60×30, 80×40) in
 * a 400-point root, with the stack pinned 10 from the left and 20 from the top. Each test changes
 * axis, spacing, alignment, distribution, hiding or membership, then reads the frames through the
 * fixture. The fixture lays out from the root before every read, so the frames show the latest
 * settings.
 */
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/NSLayoutConstraint.h"

#include <gtest/gtest.h>

namespace {

// Reports a fixed intrinsic size, so the stack sizes each arranged box from it alone.
class Box : public UIView {
public:
    explicit Box(CGSize size)
        : size_(size) {}
    CGSize intrinsicContentSize() const override { return size_; }

private:
    CGSize size_;
};

struct StackFixture : testing::Test {
    void SetUp() override {
        root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 400));
        stack = std::make_shared<UIStackView>();
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(stack);
        NSLayoutConstraint::activateConstraints({
            stack->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10),
            stack->topAnchor().constraintEqualToAnchor(root->topAnchor(), 20),
        });
        // Heights are half the widths (20, 30, 40), so a row is 40 tall and a column 80 wide.
        for (CGFloat width : {40, 60, 80}) {
            auto box = std::make_shared<Box>(CGSizeMake(width, width / 2));
            boxes.push_back(box);
            stack->addArrangedSubview(box);
        }
    }

    // Lays out from the root before reading, so any setting changed since the last read shows in
    // the frames, returned in box order.
    std::vector<CGRect> frames() {
        root->layoutIfNeeded();
        std::vector<CGRect> result;
        for (auto& box : boxes) {
            result.push_back(box->frame());
        }
        return result;
    }

    std::shared_ptr<UIView> root;
    std::shared_ptr<UIStackView> stack;
    std::vector<std::shared_ptr<Box>> boxes;
};

TEST_F(StackFixture, RowWithSpacingAndCustomSpacing) {
    stack->setSpacing(10);
    stack->setCustomSpacing(30, boxes[0]);
    stack->setAlignment(UIStackViewAlignment::center);
    // Box 0 ends at 40, and the custom 30 puts box 1 at 70. Box 1 ends at 130, and the plain 10
    // puts box 2 at 140, ending at 220. Centring in the 40-high row gives y values of 10, 5 and 0.
    EXPECT_EQ(frames(), (std::vector<CGRect>{CGRectMake(0, 10, 40, 20), CGRectMake(70, 5, 60, 30),
                                             CGRectMake(140, 0, 80, 40)}));
    EXPECT_EQ(stack->frame(), CGRectMake(10, 20, 220, 40));
    EXPECT_EQ(stack->customSpacingAfterView(boxes[0]), 30);
    // A view with no custom spacing reports the use-default marker.
    EXPECT_EQ(stack->customSpacingAfterView(boxes[1]), UIStackView::UIStackViewSpacingUseDefault);
}

// Cells set their spacing each time they show a row: the same value keeps the constraints.
TEST_F(StackFixture, SettingTheSameCustomSpacingKeepsTheConstraints) {
    // Collects raw constraint addresses: equal lists mean the stack kept the same constraint
    // objects rather than building new ones.
    auto ids = [&] {
        std::vector<const NSLayoutConstraint*> result;
        for (const auto& c : stack->constraints()) {
            result.push_back(c.get());
        }
        return result;
    };
    stack->setCustomSpacing(30, boxes[0]);
    auto kept = ids();
    stack->setCustomSpacing(30, boxes[0]);
    // Setting the default on a view that never had custom spacing is also no change.
    stack->setCustomSpacing(UIStackView::UIStackViewSpacingUseDefault, boxes[1]);
    EXPECT_EQ(ids(), kept);
    stack->setCustomSpacing(12, boxes[0]);
    EXPECT_NE(ids(), kept);
    // No stack spacing is set here, so box 1 starts at box 0's 40 plus the new 12.
    EXPECT_EQ(frames()[1].origin.x, 52);
}

TEST_F(StackFixture, HiddenViewsTakeNoRoomNorSpacing) {
    stack->setSpacing(10);
    stack->setCustomSpacing(50, boxes[1]); // after a hidden view: unused
    boxes[1]->setHidden(true);
    // With box 1 hidden, box 2 follows box 0 at 40 + 10 = 50, and the stack is 40 + 10 + 80 = 130
    // wide. The default alignment stretches every box to the row's 40.
    auto f = frames();
    EXPECT_EQ(f[0], CGRectMake(0, 0, 40, 40));
    EXPECT_EQ(f[2], CGRectMake(50, 0, 80, 40));
    EXPECT_EQ(stack->frame().size.width, 130);
    boxes[1]->setHidden(false);
    f = frames();
    // Shown again, box 1's custom 50 applies after it: 50 + 60 + 50 = 160.
    EXPECT_EQ(f[1].origin.x, 50);
    EXPECT_EQ(f[2].origin.x, 160);
}

TEST_F(StackFixture, ColumnFillsItsWidth) {
    stack->setAxis(UILayoutConstraintAxis::vertical);
    stack->setSpacing(4);
    // Each box is stretched to the widest width, 80. The y values step as 0, then 20 + 4 = 24,
    // then 24 + 30 + 4 = 58.
    EXPECT_EQ(frames(), (std::vector<CGRect>{CGRectMake(0, 0, 80, 20), CGRectMake(0, 24, 80, 30),
                                             CGRectMake(0, 58, 80, 40)}));
}

TEST_F(StackFixture, FillEquallyAndEqualSpacingInAFixedWidth) {
    stack->widthAnchor().constraintEqualToConstant(300)->setActive(true);
    stack->setDistribution(UIStackViewDistribution::fillEqually);
    stack->setSpacing(15);
    auto f = frames();
    // Each box gets (300 - 2 × 15) / 3 = 90, so the x values are 0, 105 and 210.
    EXPECT_EQ(f[0], CGRectMake(0, 0, 90, 40));
    EXPECT_EQ(f[1], CGRectMake(105, 0, 90, 40));
    EXPECT_EQ(f[2], CGRectMake(210, 0, 90, 40));

    stack->setDistribution(UIStackViewDistribution::equalSpacing);
    f = frames();
    // 300 - (40 + 60 + 80) = 120 shared by two gaps.
    EXPECT_EQ(f[1].origin.x, 100);
    // The gaps are 60 each: box 1 sits at 40 + 60 = 100 and box 2 at 100 + 60 + 60 = 220.
    EXPECT_EQ(f[2].origin.x, 220);
}

TEST_F(StackFixture, RemovedViewsLeaveTheArrangement) {
    // Leaving the stack's subviews also takes the view out of the arrangement.
    boxes[0]->removeFromSuperview();
    EXPECT_EQ(stack->arrangedSubviews().size(), 2u);
    stack->removeArrangedSubview(boxes[1]);
    EXPECT_EQ(stack->arrangedSubviews().size(), 1u);
    EXPECT_EQ(boxes[1]->superview(), stack); // still a subview
    auto f = frames();
    // Only box 2 is still arranged, so it starts the row.
    EXPECT_EQ(f[2].origin.x, 0);
}

} // namespace
