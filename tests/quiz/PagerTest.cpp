/*
 * Tests the quiz pager, which keeps three question pages (previous, current, next) side by side in
 * a horizontal scroll view. The fixture starts a TrainingLikeQuiz with the first few signs in a
 * 390-point-wide window. It then swipes, wheels or drives raw touches through the TestDriver, and
 * reads back the ids the three pages show, the current index and the scroll offset. The tests
 * expect paging to wrap at both ends. They also expect every settled turn to return the offset to
 * 0, with the neighbouring pages placed in the content insets.
 */
#include "QuizScreenTestSupport.h"

#include "quiz/QuestionTableViewController.h"

#include "platform/backend/TestDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace quiztest;

constexpr CGFloat kWidth = 390;

class PagerTest : public testing::Test, protected QuizScreenFixture {
protected:
    // Must run before any other helper, since they all dereference quiz; settle lets the first
    // layout finish before anything is read.
    void start(std::size_t count) {
        quiz = std::make_shared<TrainingLikeQuiz>();
        quiz->setSigns(firstSigns(count));
        driver.start(quiz, CGSize{kWidth, 844});
        driver.settle();
    }
    // The ids the previous, current and next pages show.
    std::vector<std::string> pageIds() const {
        return {std::string(quiz->previousQuestionTableViewController()->sign()->id),
                std::string(quiz->currentQuestionTableViewController()->sign()->id),
                std::string(quiz->nextQuestionTableViewController()->sign()->id)};
    }
    // Expected ids come from the quiz's own sign order, so a test states positions rather than
    // catalogue ids.
    std::vector<std::string> idsAt(std::initializer_list<std::size_t> positions) const {
        std::vector<std::string> ids;
        for (auto position : positions) {
            ids.emplace_back(quiz->signs()[position].id);
        }
        return ids;
    }
    CGFloat pagerOffset() const { return quiz->containersScrollView()->contentOffset().x; }
    // The gesture runs at a fixed height of 500 over 0.25 s; 340→60 moves the finger left and
    // turns forward, 60→340 turns back.
    void swipe(CGFloat from, CGFloat to) {
        driver.drag({from, 500}, {to, 500}, 0.25);
        driver.settle();
    }

    TestDriver driver;
    std::shared_ptr<TrainingLikeQuiz> quiz;
};

TEST_F(PagerTest, ThePagesHoldTheQuestionsAroundTheCurrentOneWrappingAtBothEnds) {
    start(4);
    // With 4 questions and index 0 current, the previous page wraps round to position 3.
    EXPECT_EQ(pageIds(), idsAt({3, 0, 1}));
    EXPECT_EQ(pagerOffset(), 0);
    // One page width of inset on each side is where the previous and next pages sit, at offsets
    // -390 and +390.
    EXPECT_EQ(quiz->containersScrollView()->contentInset(), (UIEdgeInsets{0, kWidth, 0, kWidth}));
}

TEST_F(PagerTest, SwipingForwardPastTheLastQuestionComesToTheFirst) {
    start(3);
    // Starting at 0 with 3 questions, three forward swipes go 0→1→2→0; the last one wraps the
    // index and leaves the offset back at 0.
    swipe(340, 60);
    EXPECT_EQ(quiz->currentIndex(), 1);
    EXPECT_EQ(pageIds(), idsAt({0, 1, 2}));
    swipe(340, 60);
    EXPECT_EQ(quiz->currentIndex(), 2);
    EXPECT_EQ(pageIds(), idsAt({1, 2, 0}));
    swipe(340, 60);
    EXPECT_EQ(quiz->currentIndex(), 0);
    EXPECT_EQ(pagerOffset(), 0);
}

TEST_F(PagerTest, SwipingBackFromTheFirstQuestionComesToTheLast) {
    // With 30 questions, the index strip must scroll to its far end for item 29 to be visible.
    start(30);
    swipe(60, 340);
    EXPECT_EQ(quiz->currentIndex(), 29);
    EXPECT_EQ(pageIds(), idsAt({28, 29, 0}));
    EXPECT_EQ(pagerOffset(), 0);
    // The strip followed to its end.
    auto strip = quiz->indexCollectionView();
    EXPECT_TRUE(
        driver.isVisible(*strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(29, 0))));
}

TEST_F(PagerTest, ASidewaysWheelTurnsOnePage) {
    start(5);
    // A horizontal wheel delta of 250 is less than a page width, yet it is expected to turn
    // exactly one page.
    ASSERT_TRUE(driver.scroll({250, 0}));
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 1);
    EXPECT_EQ(pagerOffset(), 0);
}

TEST_F(PagerTest, APageBoundaryCrossedWhileTheFingerIsDownDoesNotSettle) {
    start(3);
    driver.touchDown({kWidth - 1, 500});
    // The finger moves left in 20-point steps through x = 369, 349 … 9. The step to -1 then brings
    // the drag to 389 − (−1) = 390, exactly one page width, while the finger is still down.
    for (CGFloat x = kWidth - 21; x >= -1; x -= 20) {
        driver.touchMove({x, 500});
    }
    driver.touchMove({-1, 500});
    ASSERT_EQ(pagerOffset(), kWidth);
    EXPECT_EQ(quiz->currentIndex(), 0);
    EXPECT_EQ(pageIds(), idsAt({2, 0, 1}));

    // The finger comes back through x = 19 … 379 and then to 389, undoing the whole drag. The 0.3
    // s pause before lifting means the release lands where the drag started, so the pager settles
    // on page 0 again.
    for (CGFloat x = 19; x <= kWidth - 1; x += 20) {
        driver.touchMove({x, 500});
    }
    driver.touchMove({kWidth - 1, 500});
    driver.advance(0.3);
    driver.touchUp({kWidth - 1, 500});
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 0);
    EXPECT_EQ(pageIds(), idsAt({2, 0, 1}));
}

TEST_F(PagerTest, WithOneQuestionEveryPageShowsItAndPagingKeepsIt) {
    start(1);
    EXPECT_EQ(pageIds(), idsAt({0, 0, 0}));
    swipe(340, 60);
    EXPECT_EQ(quiz->currentIndex(), 0);
    swipe(60, 340);
    EXPECT_EQ(quiz->currentIndex(), 0);
    EXPECT_EQ(pagerOffset(), 0);
}

TEST_F(PagerTest, TheContinueButtonFollowsTheAnswerOfTheQuestionShown) {
    start(3);
    auto button = quiz->continueButton();
    EXPECT_TRUE(button->isHidden());
    const Sign first = quiz->signs()[0];
    ASSERT_TRUE(driver.tapText(wrongAnswer(first)));
    EXPECT_FALSE(button->isHidden());

    swipe(340, 60); // to an unanswered question
    EXPECT_TRUE(button->isHidden());
    swipe(60, 340); // back to the answered one
    EXPECT_EQ(quiz->currentIndex(), 0);
    EXPECT_FALSE(button->isHidden());

    // Once the quiz is finished, the button stays visible even on a question that has no answer.
    quiz->setQuizFinished(true);
    swipe(340, 60);
    EXPECT_FALSE(button->isHidden());
}

TEST_F(PagerTest, ContinueGoesToTheNextUnansweredQuestionThroughTheNextOrPreviousPage) {
    start(4);
    auto signs = quiz->signs();
    // Answer 1 and 2 from the first page's neighbours, then stand on 3.
    ASSERT_TRUE(quiz->setSelectedOption(signs[1], std::string(signs[1].name)));
    driver.settle();
    ASSERT_TRUE(quiz->setSelectedOption(signs[2], std::string(signs[2].name)));
    driver.settle();
    ASSERT_EQ(quiz->currentIndex(), 3);
    ASSERT_TRUE(driver.tapText(wrongAnswer(signs[3])));
    ASSERT_TRUE(driver.tap(driver.viewWithIdentifier("continueButton")));
    // Wrapping round to an earlier question goes through the previous page.
    EXPECT_EQ(quiz->previousQuestionTableViewController()->sign()->id, signs[0].id);
    driver.advance(0.1);
    // After 0.1 s the offset is negative, which shows the pager animating into the left inset
    // toward the previous page rather than forward.
    EXPECT_LT(pagerOffset(), 0);
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 0);
}

} // namespace
