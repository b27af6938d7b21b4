#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>

namespace {

TEST(UIViewTest, FrameIsCentreAndBoundsAndFollowsTheTransform) {
    auto view = std::make_shared<UIView>(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    view->setTransform(CGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(view->frame(), CGRectMake(-40, -5, 200, 100));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50)); // bounds are untouched
    view->setTransform(CGAffineTransformIdentity);
    view->setFrame(CGRectMake(0, 0, -30, 40)); // negative sizes are normalised
    EXPECT_EQ(view->frame(), CGRectMake(-30, 0, 30, 40));
}

TEST(UIViewTest, TreeKeepsOrderAndMovesViewsBetweenParents) {
    auto a = std::make_shared<UIView>();
    auto b = std::make_shared<UIView>();
    auto x = std::make_shared<UIView>();
    auto y = std::make_shared<UIView>();
    a->addSubview(x);
    a->addSubview(y);
    a->insertSubview(y, 0);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<UIView>>{y, x}));
    b->addSubview(x);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<UIView>>{y}));
    EXPECT_EQ(x->superview(), b);
    EXPECT_TRUE(x->isDescendantOfView(b.get()));
    EXPECT_FALSE(x->isDescendantOfView(a.get()));
}

TEST(UIViewTest, SuperviewOwnsSubviewsButNotTheOtherWayRound) {
    std::weak_ptr<UIView> child;
    std::weak_ptr<UIView> parent;
    {
        auto p = std::make_shared<UIView>();
        auto c = std::make_shared<UIView>();
        p->addSubview(c);
        child = c;
        parent = p;
        c.reset();
        EXPECT_FALSE(child.expired());
    }
    EXPECT_TRUE(parent.expired());
    EXPECT_TRUE(child.expired());

    auto p = std::make_shared<UIView>();
    auto c = std::make_shared<UIView>();
    p->addSubview(c);
    p.reset();
    EXPECT_EQ(c->superview(), nullptr);
}

TEST(UIViewTest, ConvertsPointsThroughOffsetsAndTransforms) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 400));
    auto a = std::make_shared<UIView>(CGRectMake(100, 100, 100, 100));
    auto b = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
    root->addSubview(a);
    a->addSubview(b);
    EXPECT_EQ(b->convertPoint(CGPointMake(5, 5), nullptr), CGPointMake(115, 115));
    EXPECT_EQ(b->convertPoint(CGPointMake(5, 5), a.get()), CGPointMake(15, 15));
    EXPECT_EQ(a->convertPointFrom(CGPointMake(115, 115), root.get()), CGPointMake(15, 15));
    // Scaled by 2 about its centre (150, 150).
    a->setTransform(CGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(a->convertPoint(CGPointMake(0, 0), root.get()), CGPointMake(50, 50));
    EXPECT_EQ(a->convertPointFrom(CGPointMake(50, 50), root.get()), CGPointMake(0, 0));
    EXPECT_EQ(b->convertRect(CGRectMake(0, 0, 20, 20), root.get()), CGRectMake(70, 70, 40, 40));
}

TEST(UIViewTest, HitTestingFindsTheFrontmostInteractiveView) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 300, 300));
    auto back = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
    auto front = std::make_shared<UIView>(CGRectMake(100, 100, 200, 200));
    root->addSubview(back);
    root->addSubview(front);
    EXPECT_EQ(root->hitTest(CGPointMake(150, 150)), front);
    EXPECT_EQ(root->hitTest(CGPointMake(50, 50)), back);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(CGPointMake(150, 150)), back);
    front->setHidden(false);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest(CGPointMake(150, 150)), back);
    front->setUserInteractionEnabled(true);
    front->setAlpha(0);
    EXPECT_EQ(root->hitTest(CGPointMake(150, 150)), back);
    EXPECT_EQ(root->hitTest(CGPointMake(350, 10)), nullptr);
    // Subviews outside their superview's bounds are not reached.
    auto overhang = std::make_shared<UIView>(CGRectMake(150, 0, 100, 50));
    back->addSubview(overhang);
    EXPECT_EQ(root->hitTest(CGPointMake(220, 20)), root);
}

TEST(UIViewTest, FlexibleWidthAndHeightFollowTheSuperview) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto fill = std::make_shared<UIView>(CGRectMake(10, 10, 80, 80));
    fill->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    auto fixed = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
    auto pinnedRight = std::make_shared<UIView>(CGRectMake(70, 0, 20, 20));
    pinnedRight->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    root->addSubview(fill);
    root->addSubview(fixed);
    root->addSubview(pinnedRight);
    root->setFrame(CGRectMake(0, 0, 200, 150));
    EXPECT_EQ(fill->frame(), CGRectMake(10, 10, 180, 130));
    EXPECT_EQ(fixed->frame(), CGRectMake(10, 10, 20, 20));
    EXPECT_EQ(pinnedRight->frame(), CGRectMake(170, 0, 20, 20));
}

class TraitRecorder : public UIView {
public:
    void traitCollectionDidChange(const UITraitCollection* previous) override {
        changes.push_back(
            {previous ? previous->userInterfaceStyle : UIUserInterfaceStyle::unspecified,
             traitCollection().userInterfaceStyle});
    }
    void layoutSubviews() override { ++layouts; }
    std::vector<std::pair<UIUserInterfaceStyle, UIUserInterfaceStyle>> changes;
    int layouts = 0;
};

TEST(UIViewTest, TraitsPassDownTheTreeAndReportChanges) {
    auto root = std::make_shared<UIView>();
    auto child = std::make_shared<TraitRecorder>();
    root->addSubview(child);
    EXPECT_TRUE(child->changes.empty());
    UITraitCollection dark;
    dark.userInterfaceStyle = UIUserInterfaceStyle::dark;
    root->setTraitCollection(dark);
    ASSERT_EQ(child->changes.size(), 1u);
    EXPECT_EQ(child->changes[0].first, UIUserInterfaceStyle::light);
    EXPECT_EQ(child->changes[0].second, UIUserInterfaceStyle::dark);
    root->setTraitCollection(dark); // no change, no call
    EXPECT_EQ(child->changes.size(), 1u);
    // Moving into a light tree is a change too.
    auto light = std::make_shared<UIView>();
    light->addSubview(child);
    EXPECT_EQ(child->changes.size(), 2u);
    EXPECT_EQ(child->traitCollection().userInterfaceStyle, UIUserInterfaceStyle::light);
}

TEST(UIViewTest, TintIsInheritedUntilSet) {
    auto root = std::make_shared<UIView>();
    auto child = std::make_shared<UIView>();
    root->addSubview(child);
    EXPECT_EQ(child->tintColor(), UIColor::systemBlueColor());
    root->setTintColor(UIColor::systemRedColor());
    EXPECT_EQ(child->tintColor(), UIColor::systemRedColor());
    child->setTintColor(UIColor::whiteColor());
    EXPECT_EQ(child->tintColor(), UIColor::whiteColor());
}

TEST(UIViewTest, LayoutSubviewsRunsOncePerRequestTopDown) {
    auto root = std::make_shared<TraitRecorder>();
    auto child = std::make_shared<TraitRecorder>();
    root->addSubview(child);
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    child->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(child->layouts, 2);
    child->setFrame(CGRectMake(0, 0, 10, 10)); // a new size lays the view out again
    child->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 3);
}

TEST(UIViewTest, DisplayChangesAreSignalled) {
    int signals = 0;
    UIView::setDisplayChangedHandler([&] { ++signals; });
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(UIColor::whiteColor());
    EXPECT_GT(signals, 0);
    signals = 0;
    view->layer().setCornerRadius(8);
    EXPECT_GT(signals, 0);
    EXPECT_TRUE(view->needsDisplay());
    UIView::setDisplayChangedHandler(nullptr);
}

} // namespace
