#include "ui/LayoutGuideInsets.h"

#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutGuideInsetsTest, GuideFillingItsViewGivesZeros) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 400, 800));
    view->setLayoutMargins(UIEdgeInsetsZero);
    EXPECT_EQ(insetsInOwningView(view->layoutMarginsGuide()), UIEdgeInsetsZero);
}

TEST(LayoutGuideInsetsTest, InsetsAreMeasuredFromEachEdgeOfTheOwningView) {
    // At 30, 40 in its superview: the insets are in the view's own coordinates.
    auto view = std::make_shared<UIView>(CGRectMake(30, 40, 400, 800));
    view->setLayoutMargins(UIEdgeInsetsMake(100, 20, 100, 20));
    ASSERT_EQ(view->layoutMarginsGuide().layoutFrame(), CGRectMake(20, 100, 360, 600));
    EXPECT_EQ(insetsInOwningView(view->layoutMarginsGuide()), UIEdgeInsetsMake(100, 20, 100, 20));

    view->setLayoutMargins(UIEdgeInsetsMake(10, 0, 30, 50));
    EXPECT_EQ(insetsInOwningView(view->layoutMarginsGuide()), UIEdgeInsetsMake(10, 0, 30, 50));
}

TEST(LayoutGuideInsetsTest, GuideWithoutAViewGivesNothing) {
    UILayoutGuide guide;
    EXPECT_EQ(insetsInOwningView(guide), std::nullopt);

    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto added = std::make_shared<UILayoutGuide>();
    view->addLayoutGuide(added);
    EXPECT_TRUE(insetsInOwningView(*added));
    view.reset();
    EXPECT_EQ(insetsInOwningView(*added), std::nullopt);
}

} // namespace
