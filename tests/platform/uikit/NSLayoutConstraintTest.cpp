#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

std::shared_ptr<UIView> makeRoot(CGFloat width = 400, CGFloat height = 800) {
    return std::make_shared<UIView>(CGRectMake(0, 0, width, height));
}

std::shared_ptr<UIView> addChild(UIView& parent) {
    auto child = std::make_shared<UIView>();
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(child);
    return child;
}

// Content that keeps a fixed area, like wrapped text: the narrower, the taller.
class AreaView : public UIView {
public:
    explicit AreaView(CGFloat area, CGFloat naturalWidth)
        : area_(area)
        , naturalWidth_(naturalWidth) {}
    CGSize intrinsicContentSize() const override { return {naturalWidth_, area_ / naturalWidth_}; }
    CGSize intrinsicContentSizeForWidth(CGFloat width) const override {
        ++measurements;
        return {std::min(width, naturalWidth_), std::ceil(area_ / std::max<CGFloat>(width, 1))};
    }
    mutable int measurements = 0;

private:
    CGFloat area_;
    CGFloat naturalWidth_;
};

class FixedContentView : public UIView {
public:
    explicit FixedContentView(CGSize size)
        : size_(size) {}
    CGSize intrinsicContentSize() const override { return size_; }

private:
    CGSize size_;
};

TEST(NSLayoutConstraintTest, EqualitiesPlaceAViewInItsSuperview) {
    auto root = makeRoot();
    auto child = addChild(*root);
    NSLayoutConstraint::activateConstraints({
        child->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 16),
        root->trailingAnchor().constraintEqualToAnchor(child->trailingAnchor(), 16),
        child->topAnchor().constraintEqualToAnchor(root->topAnchor(), 20),
        child->heightAnchor().constraintEqualToConstant(50),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), CGRectMake(16, 20, 368, 50));
}

TEST(NSLayoutConstraintTest, ConstraintsBetweenCousinsUseTheCommonAncestorsCoordinates) {
    auto root = makeRoot();
    auto left = addChild(*root);
    auto right = addChild(*root);
    auto inner = addChild(*right);
    NSLayoutConstraint::activateConstraints({
        left->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10),
        left->topAnchor().constraintEqualToAnchor(root->topAnchor(), 10),
        left->widthAnchor().constraintEqualToConstant(100),
        left->heightAnchor().constraintEqualToConstant(40),
        right->leadingAnchor().constraintEqualToAnchor(left->trailingAnchor(), 20),
        right->topAnchor().constraintEqualToAnchor(left->bottomAnchor(), 5),
        right->widthAnchor().constraintEqualToConstant(200),
        right->heightAnchor().constraintEqualToConstant(200),
        // The inner view lines up with the left view although they share only the root.
        inner->leadingAnchor().constraintEqualToAnchor(left->leadingAnchor()),
        inner->centerYAnchor().constraintEqualToAnchor(right->centerYAnchor()),
        inner->widthAnchor().constraintEqualToAnchorMultiplier(left->widthAnchor(), 0.5),
        inner->heightAnchor().constraintEqualToConstant(10),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(right->frame(), CGRectMake(130, 55, 200, 200));
    // In the right view's own coordinates.
    EXPECT_EQ(inner->frame(), CGRectMake(-120, 95, 50, 10));
}

// The multiplier has its own name: passing one by position after the anchor does not compile.
template <class Anchor>
concept TakesPositionalMultiplier = requires(Anchor a) {
    a.constraintEqualToAnchor(a, 0.5, 0);
};
static_assert(!TakesPositionalMultiplier<NSLayoutDimension>);
static_assert(!TakesPositionalMultiplier<NSLayoutXAxisAnchor>);
static_assert(requires(NSLayoutDimension a) { a.constraintEqualToAnchorMultiplier(a, 0.5, 0); });

struct RelationCase {
    const char* name;
    std::function<Constraints(UIView& view)> make;
    CGFloat expectedWidth;
};

class NSLayoutConstraintRelationTest : public testing::TestWithParam<RelationCase> {};

TEST_P(NSLayoutConstraintRelationTest, SolvesTheWidth) {
    auto root = makeRoot();
    auto child = addChild(*root);
    NSLayoutConstraint::activateConstraints({
        child->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        child->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        child->heightAnchor().constraintEqualToConstant(10),
    });
    NSLayoutConstraint::activateConstraints(GetParam().make(*child));
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(child->frame().size.width, GetParam().expectedWidth);
}

std::shared_ptr<NSLayoutConstraint> withPriority(std::shared_ptr<NSLayoutConstraint> c,
                                                 UILayoutPriority priority) {
    c->setPriority(priority);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NSLayoutConstraintRelationTest,
    testing::Values(
        RelationCase{"atMostWinsOverAWeakWish",
                     [](UIView& v) {
                         return Constraints{
                             v.widthAnchor().constraintLessThanOrEqualToConstant(200),
                             withPriority(v.widthAnchor().constraintEqualToConstant(500), 250)};
                     },
                     200},
        RelationCase{"atLeastWinsOverAWeakWish",
                     [](UIView& v) {
                         return Constraints{
                             v.widthAnchor().constraintGreaterThanOrEqualToConstant(120),
                             withPriority(v.widthAnchor().constraintEqualToConstant(50), 250)};
                     },
                     120},
        RelationCase{"inequalityAgainstAnotherAnchor",
                     [](UIView& v) {
                         auto root = v.superview();
                         return Constraints{
                             v.trailingAnchor().constraintLessThanOrEqualToAnchor(
                                 root->trailingAnchor(), -30),
                             withPriority(v.widthAnchor().constraintEqualToConstant(1000), 250)};
                     },
                     370},
        RelationCase{"higherPriorityWins",
                     [](UIView& v) {
                         return Constraints{
                             withPriority(v.widthAnchor().constraintEqualToConstant(200), 250),
                             withPriority(v.widthAnchor().constraintEqualToConstant(100), 750)};
                     },
                     100},
        RelationCase{"multiplierOfTheSuperviewsWidth",
                     [](UIView& v) {
                         return Constraints{v.widthAnchor().constraintEqualToAnchorMultiplier(
                             v.superview()->widthAnchor(), 0.25, 10)};
                     },
                     110},
        // A number after the anchor is a constant, never a multiplier.
        RelationCase{"constantAfterADimension",
                     [](UIView& v) {
                         return Constraints{v.widthAnchor().constraintEqualToAnchor(
                             v.superview()->widthAnchor(), 0.75)};
                     },
                     400.75},
        RelationCase{"atLeastAMultiple",
                     [](UIView& v) {
                         return Constraints{
                             v.widthAnchor().constraintGreaterThanOrEqualToAnchorMultiplier(
                                 v.superview()->widthAnchor(), 0.5),
                             withPriority(v.widthAnchor().constraintEqualToConstant(10), 250)};
                     },
                     200},
        RelationCase{"atMostAMultiplePlusAConstant",
                     [](UIView& v) {
                         return Constraints{
                             v.widthAnchor().constraintLessThanOrEqualToAnchorMultiplier(
                                 v.superview()->widthAnchor(), 0.5, -20),
                             withPriority(v.widthAnchor().constraintEqualToConstant(1000), 250)};
                     },
                     180},
        RelationCase{"priority999StillBelowRequired",
                     [](UIView& v) {
                         return Constraints{
                             withPriority(v.widthAnchor().constraintEqualToConstant(300), 999),
                             v.widthAnchor().constraintLessThanOrEqualToConstant(150)};
                     },
                     150}),
    [](const testing::TestParamInfo<RelationCase>& info) { return info.param.name; });

TEST(NSLayoutConstraintTest, ConstantChangesAfterCreationMoveTheView) {
    auto root = makeRoot();
    auto child = addChild(*root);
    auto top = child->topAnchor().constraintEqualToAnchor(root->topAnchor(), 10);
    auto height = child->heightAnchor().constraintEqualToConstant(30);
    NSLayoutConstraint::activateConstraints({
        top,
        height,
        child->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        child->widthAnchor().constraintEqualToConstant(10),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), CGRectMake(0, 10, 10, 30));
    top->setConstant(100);
    height->setConstant(5);
    EXPECT_EQ(child->frame(), CGRectMake(0, 10, 10, 30)); // not until the next pass
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), CGRectMake(0, 100, 10, 5));
}

TEST(NSLayoutConstraintTest, DeactivatedConstraintsStopActingAndCanBeReactivated) {
    auto root = makeRoot();
    auto child = addChild(*root);
    auto narrow = child->widthAnchor().constraintEqualToConstant(50);
    auto wide = withPriority(child->widthAnchor().constraintEqualToConstant(300), 500);
    NSLayoutConstraint::activateConstraints({
        narrow,
        wide,
        child->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        child->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        child->heightAnchor().constraintEqualToConstant(10),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame().size.width, 50);

    narrow->setActive(false);
    EXPECT_FALSE(narrow->isActive());
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame().size.width, 300);

    NSLayoutConstraint::activateConstraints({narrow});
    EXPECT_TRUE(narrow->isActive());
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame().size.width, 50);
}

TEST(NSLayoutConstraintTest, UnsatisfiableRequiredConstraintIsLoggedOnceAndSkipped) {
    auto root = makeRoot();
    auto child = addChild(*root);
    child->setAccessibilityIdentifier("badge");
    auto first = child->widthAnchor().constraintEqualToConstant(100);
    auto conflicting = child->widthAnchor().constraintEqualToAnchor(root->widthAnchor(), -50);
    NSLayoutConstraint::activateConstraints({
        first,
        child->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 5),
        child->topAnchor().constraintEqualToAnchor(root->topAnchor(), 6),
        conflicting,
        child->heightAnchor().constraintEqualToConstant(7),
    });
    testing::internal::CaptureStderr();
    root->layoutIfNeeded();
    std::string log = testing::internal::GetCapturedStderr();
    // Both sides are named; the earlier constraint and the rest still hold.
    EXPECT_NE(log.find("UIView(badge).width == UIView("), std::string::npos) << log;
    EXPECT_NE(log.find(").width - 50"), std::string::npos) << log;
    EXPECT_EQ(child->frame(), CGRectMake(5, 6, 100, 7));

    testing::internal::CaptureStderr();
    root->setFrame(CGRectMake(0, 0, 300, 800)); // another pass with the conflict still there
    root->layoutIfNeeded();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(child->frame(), CGRectMake(5, 6, 100, 7));

    // Once the other side goes, the skipped constraint takes effect.
    first->setActive(false);
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), CGRectMake(5, 6, 250, 7));
}

TEST(NSLayoutConstraintTest, RemovingAViewDeactivatesTheConstraintsThatReachOutOfIt) {
    auto root = makeRoot();
    auto child = addChild(*root);
    auto grandchild = addChild(*child);
    auto outward = grandchild->widthAnchor().constraintEqualToAnchor(root->widthAnchor());
    auto inward = grandchild->heightAnchor().constraintEqualToAnchor(child->heightAnchor());
    NSLayoutConstraint::activateConstraints({outward, inward});
    EXPECT_EQ(root->constraints().size(), 1u);
    EXPECT_EQ(child->constraints().size(), 1u);

    child->removeFromSuperview();
    EXPECT_FALSE(outward->isActive());
    EXPECT_TRUE(inward->isActive());
}

TEST(NSLayoutConstraintTest, ActiveConstraintsAreReleasedWithTheirViews) {
    std::weak_ptr<NSLayoutConstraint> weak;
    {
        auto root = makeRoot();
        auto child = addChild(*root);
        auto c = child->widthAnchor().constraintEqualToAnchor(root->widthAnchor());
        c->setActive(true);
        weak = c;
    }
    EXPECT_TRUE(weak.expired());
}

TEST(NSLayoutConstraintTest, MarginsAndSafeAreaGuidesFollowTheirView) {
    auto root = makeRoot(400, 800);
    root->setRootSafeAreaInsets(UIEdgeInsetsMake(47, 0, 34, 0));
    auto child = addChild(*root);
    child->setLayoutMargins(UIEdgeInsetsMake(10, 20, 10, 20));
    auto content = addChild(*child);
    NSLayoutConstraint::activateConstraints({
        child->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        child->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
        child->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        child->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor()),
        content->leadingAnchor().constraintEqualToAnchor(
            child->layoutMarginsGuide().leadingAnchor()),
        content->trailingAnchor().constraintEqualToAnchor(
            child->layoutMarginsGuide().trailingAnchor()),
        content->topAnchor().constraintEqualToAnchor(child->safeAreaLayoutGuide().topAnchor()),
        content->bottomAnchor().constraintEqualToAnchor(child->layoutMarginsGuide().bottomAnchor()),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(child->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 34, 0));
    EXPECT_EQ(content->frame(), CGRectMake(20, 47, 360, 800 - 44 - 47));
    EXPECT_EQ(child->layoutMarginsGuide().layoutFrame(), CGRectMake(20, 57, 360, 800 - 57 - 44));
}

TEST(NSLayoutConstraintTest, ReadableContentGuideIsCentredAndCapped) {
    auto root = makeRoot(1000, 600);
    auto content = addChild(*root);
    auto& guide = root->readableContentGuide();
    NSLayoutConstraint::activateConstraints({
        content->leadingAnchor().constraintEqualToAnchor(guide.leadingAnchor()),
        content->trailingAnchor().constraintEqualToAnchor(guide.trailingAnchor()),
        content->topAnchor().constraintEqualToAnchor(guide.topAnchor()),
        content->heightAnchor().constraintEqualToConstant(10),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(content->frame(), CGRectMake(164, 8, 672, 10));
    root->setFrame(CGRectMake(0, 0, 320, 600));
    root->layoutIfNeeded();
    EXPECT_EQ(content->frame(), CGRectMake(8, 8, 304, 10));
    EXPECT_EQ(guide.layoutFrame(), CGRectMake(8, 8, 304, 584));
}

TEST(NSLayoutConstraintTest, CustomGuideGetsItsSolvedFrame) {
    auto root = makeRoot();
    auto guide = std::make_shared<UILayoutGuide>();
    EXPECT_EQ(guide->owningView(), nullptr);
    root->addLayoutGuide(guide);
    EXPECT_EQ(guide->owningView(), root);
    NSLayoutConstraint::activateConstraints({
        guide->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 20),
        guide->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -20),
        guide->topAnchor().constraintEqualToAnchor(root->topAnchor(), 100),
        guide->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor(), -100),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(guide->layoutFrame(), CGRectMake(20, 100, 360, 600));
}

TEST(NSLayoutConstraintTest, IntrinsicSizeWithHuggingAndCompressionResistance) {
    auto root = makeRoot(300, 100);
    auto a = std::make_shared<FixedContentView>(CGSizeMake(120, 20));
    auto b = std::make_shared<FixedContentView>(CGSizeMake(120, 20));
    for (auto& v : {a, b}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(v);
    }
    // a hugs harder, so b takes the spare room.
    a->setContentHuggingPriority(251, UILayoutConstraintAxis::horizontal);
    NSLayoutConstraint::activateConstraints({
        a->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        b->leadingAnchor().constraintEqualToAnchor(a->trailingAnchor()),
        b->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
        a->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        b->topAnchor().constraintEqualToAnchor(root->topAnchor()),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(a->frame(), CGRectMake(0, 0, 120, 20));
    EXPECT_EQ(b->frame(), CGRectMake(120, 0, 180, 20));

    // Too little room: the one that resists less gives way.
    root->setFrame(CGRectMake(0, 0, 200, 100));
    b->setContentCompressionResistancePriority(749, UILayoutConstraintAxis::horizontal);
    root->layoutIfNeeded();
    EXPECT_EQ(a->frame().size.width, 120);
    EXPECT_EQ(b->frame().size.width, 80);
}

TEST(NSLayoutConstraintTest, WrappingContentIsMeasuredAtTheWidthItGets) {
    auto root = makeRoot(200, 800);
    auto text = std::make_shared<AreaView>(10000, 1000);
    text->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(text);
    NSLayoutConstraint::activateConstraints({
        text->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 50),
        text->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -50),
        text->topAnchor().constraintEqualToAnchor(root->topAnchor()),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(text->frame(), CGRectMake(50, 0, 100, 100));
    root->setFrame(CGRectMake(0, 0, 300, 800));
    root->layoutIfNeeded();
    EXPECT_EQ(text->frame(), CGRectMake(50, 0, 200, 50));
    // Nothing changed: no new measurement.
    int before = text->measurements;
    root->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(text->measurements, before);
}

TEST(NSLayoutConstraintTest, SelfSizingCellFitsItsContentAtTheGivenWidth) {
    auto cell = std::make_shared<UIView>(CGRectMake(0, 0, 320, 44));
    auto title = std::make_shared<AreaView>(12000, 600);
    auto icon = std::make_shared<FixedContentView>(CGSizeMake(40, 40));
    for (std::shared_ptr<UIView> v :
         {std::shared_ptr<UIView>(title), std::shared_ptr<UIView>(icon)}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        cell->addSubview(v);
    }
    auto& margins = cell->layoutMarginsGuide();
    NSLayoutConstraint::activateConstraints({
        icon->leadingAnchor().constraintEqualToAnchor(margins.leadingAnchor()),
        icon->widthAnchor().constraintEqualToConstant(40),
        icon->centerYAnchor().constraintEqualToAnchor(cell->centerYAnchor()),
        icon->topAnchor().constraintGreaterThanOrEqualToAnchor(margins.topAnchor()),
        title->leadingAnchor().constraintEqualToAnchor(icon->trailingAnchor(), 12),
        title->trailingAnchor().constraintEqualToAnchor(margins.trailingAnchor()),
        title->topAnchor().constraintEqualToAnchor(margins.topAnchor()),
        title->bottomAnchor().constraintEqualToAnchor(margins.bottomAnchor()),
    });
    // 300 - 16 margins - 40 - 12 leaves 232 for the title: ceil(12000 / 232) = 52 high.
    CGSize size = cell->systemLayoutSizeFittingSize(CGSizeMake(300, 0), UILayoutPriorityRequired,
                                                    UILayoutPriorityFittingSizeLevel);
    EXPECT_EQ(size, CGSizeMake(300, 52 + 16));
    // Narrow enough that the icon is the taller part.
    size = cell->systemLayoutSizeFittingSize(CGSizeMake(1000, 0), UILayoutPriorityRequired,
                                             UILayoutPriorityFittingSizeLevel);
    EXPECT_EQ(size, CGSizeMake(1000, 40 + 16));
    // The cell's own frame is left alone.
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 320, 44));
}

} // namespace

// A picture that keeps its proportions, fills a box at a middling priority and stays within a
// share of a column that a near-required constraint sizes. Taking that constraint away (as
// popping a screen does to its views) leaves the column's width free at no cost: the pass must
// go on, and the picture keep its box.
TEST(NSLayoutConstraintTest, RemovingTheConstraintThatSizedAColumnKeepsTheLayoutGoing) {
    for (CGFloat width : {320.0, 375.0, 390.0, 414.0, 768.0, 1024.0, 1200.0}) {
        for (CGFloat height : {160.0, 227.30979187011724, 300.0}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            auto root = makeRoot(width, height);
            auto cell = addChild(*root);
            auto frame = addChild(*cell);
            auto column = addChild(*cell);
            auto box = addChild(*cell);
            auto picture = addChild(*box);
            auto frameWidth = withPriority(
                frame->widthAnchor().constraintEqualToAnchor(cell->widthAnchor(), -32), 999);
            NSLayoutConstraint::activateConstraints({
                cell->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
                cell->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
                cell->topAnchor().constraintEqualToAnchor(root->topAnchor()),
                cell->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor()),
                column->leadingAnchor().constraintEqualToAnchor(frame->leadingAnchor()),
                column->trailingAnchor().constraintEqualToAnchor(frame->trailingAnchor()),
                box->topAnchor().constraintEqualToAnchor(cell->topAnchor(), 16),
                cell->bottomAnchor().constraintEqualToAnchor(box->bottomAnchor(), 12),
                picture->topAnchor().constraintEqualToAnchor(box->topAnchor()),
                withPriority(picture->bottomAnchor().constraintEqualToAnchor(box->bottomAnchor()),
                             500),
                picture->heightAnchor().constraintEqualToAnchorMultiplier(picture->widthAnchor(),
                                                                          0.87),
                picture->widthAnchor().constraintLessThanOrEqualToAnchorMultiplier(
                    column->widthAnchor(), 0.6),
                frameWidth,
            });
            root->layoutIfNeeded();
            EXPECT_NEAR(frame->frame().size.width, width - 32, 1e-6);

            frameWidth->setActive(false);
            root->layoutIfNeeded();
            CGFloat boxHeight = height - 28;
            EXPECT_NEAR(picture->frame().size.height, boxHeight, 1e-6);
            EXPECT_LE(picture->frame().size.width, 0.6 * column->frame().size.width + 1e-6);

            frame->removeFromSuperview();
            root->layoutIfNeeded();
            EXPECT_NEAR(picture->frame().size.height, boxHeight, 1e-6);
        }
    }
}
