#include "ui/HighlightAnimations.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

class HighlightAnimationsTest : public testing::Test {
protected:
    void TearDown() override { UIView::setAnimationsEnabled(true); }

    VirtualTime time;
    std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 50));
};

TEST_F(HighlightAnimationsTest, AlphaFadesQuicklyAndComesBackSlowly) {
    animateHighlightAlpha(view, true, 0.5);
    EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
    time.advance(0.09);
    EXPECT_TRUE(view->hasRunningAnimations());
    time.advance(0.02);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.5);

    // Released: back to 1 in 0.3 s whatever alpha is passed.
    animateHighlightAlpha(view, false, 0.2);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    time.advance(0.15);
    EXPECT_GT(view->presentation().alpha, 0.5);
    EXPECT_LT(view->presentation().alpha, 1);
    time.advance(0.14);
    EXPECT_TRUE(view->hasRunningAnimations());
    time.advance(0.02);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 1);
}

TEST_F(HighlightAnimationsTest, ReleaseStartsFromWhereThePressHadGot) {
    animateHighlightAlpha(view, true, 0.4);
    time.advance(0.05);
    double midway = view->presentation().alpha;
    ASSERT_LT(midway, 1);
    ASSERT_GT(midway, 0.4);
    animateHighlightAlpha(view, false, 0.4);
    EXPECT_NEAR(view->presentation().alpha, midway, 1e-9);
}

TEST_F(HighlightAnimationsTest, ScaleShrinksAndReturnsToIdentity) {
    animateHighlightScale(view, true, 0.97);
    EXPECT_EQ(view->transform(), CGAffineTransformMakeScale(0.97, 0.97));
    time.advance(0.19);
    EXPECT_TRUE(view->hasRunningAnimations());
    time.advance(0.02);
    EXPECT_FALSE(view->hasRunningAnimations());

    animateHighlightScale(view, false, 0.5);
    EXPECT_EQ(view->transform(), CGAffineTransformIdentity);
    time.advance(0.29);
    EXPECT_TRUE(view->hasRunningAnimations());
    time.advance(0.02);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_EQ(view->presentation().transform, CGAffineTransformIdentity);
}

TEST_F(HighlightAnimationsTest, AnimationsDoNotKeepTheViewAlive) {
    std::weak_ptr<UIView> weak = view;
    animateHighlightAlpha(view, true, 0.5);
    animateHighlightScale(view, true, 0.97);
    view.reset();
    EXPECT_TRUE(weak.expired());
    time.advance(1);
    animateHighlightAlpha(nullptr, false, 0.5);
}

TEST_F(HighlightAnimationsTest, WithAnimationsOffTheValuesApplyAtOnce) {
    UIView::setAnimationsEnabled(false);
    animateHighlightAlpha(view, true, 0.3);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.3);
}

} // namespace
