#include "QuizScreenTestSupport.h"

#include "quiz/IndexCollectionViewCell.h"
#include "quiz/QuestionTableViewController.h"

#include "platform/backend/TestDriver.h"
#include "ui/AppColors.h"

#include <gtest/gtest.h>

namespace {

using namespace quiztest;

class StripTest : public testing::Test, protected QuizScreenFixture {
protected:
    void start(std::size_t count) {
        quiz = std::make_shared<TrainingLikeQuiz>();
        quiz->setSigns(firstSigns(count));
        driver.start(quiz, CGSize{390, 844});
        driver.settle();
    }
    std::shared_ptr<IndexCollectionViewCell> item(NSInteger position) {
        auto cell = quiz->indexCollectionView()->cellForItemAtIndexPath(
            NSIndexPath::indexPathForItem(position, 0));
        return std::dynamic_pointer_cast<IndexCollectionViewCell>(cell);
    }
    void expectItem(NSInteger position, const UIColor& background, const UIColor& text,
                    bool marked) {
        SCOPED_TRACE("item " + std::to_string(position + 1));
        auto cell = item(position);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->indexLabel()->text(), std::to_string(position + 1));
        EXPECT_EQ(*cell->buttonView()->backgroundColor(), background);
        EXPECT_EQ(cell->indexLabel()->textColor(), text);
        EXPECT_EQ(!cell->currentCellImageView()->isHidden(), marked);
    }
    CGFloat pagerOffset() const { return quiz->containersScrollView()->contentOffset().x; }

    TestDriver driver;
    std::shared_ptr<TrainingLikeQuiz> quiz;
};

TEST_F(StripTest, ItemsAreWiderFromNumberOneHundredOn) {
    const auto& all = AppData::shared().signs;
    quiz = std::make_shared<TrainingLikeQuiz>();
    quiz->setSigns({all.begin(), all.begin() + 150});
    driver.start(quiz, CGSize{390, 844});
    auto strip = quiz->indexCollectionView();
    for (auto [position, width] : {std::pair{0, 36}, {98, 36}, {99, 46}, {149, 46}}) {
        CGRect frame = strip->frameForItemAtIndexPath(NSIndexPath::indexPathForItem(position, 0));
        EXPECT_EQ(frame.size, (CGSize{CGFloat(width), 36})) << "item " << position + 1;
    }
    EXPECT_EQ(strip->numberOfItemsInSection(0), 150);
}

TEST_F(StripTest, ItemsShowTheAnswerStateAndMarkTheCurrentQuestion) {
    start(5);
    const auto grey = UIColor::systemGray3Color();
    const auto plain = UIColor::secondarySystemBackgroundColor();
    expectItem(0, grey, UIColor::labelColor(), true);
    expectItem(1, plain, UIColor::labelColor(), false);

    auto signs = quiz->signs();
    ASSERT_TRUE(driver.tapText(std::string(signs[0].name)));
    // Coloured at once, before the page turn ends.
    expectItem(0, appGreenColor(), UIColor::whiteColor(), true);
    driver.settle();
    ASSERT_EQ(quiz->currentIndex(), 1);
    expectItem(0, appGreenColor(), UIColor::whiteColor(), false);
    expectItem(1, grey, UIColor::labelColor(), true);

    ASSERT_TRUE(driver.tapText(wrongAnswer(signs[1])));
    expectItem(1, appRedColor(), UIColor::whiteColor(), true);
    expectItem(2, plain, UIColor::labelColor(), false);
}

TEST_F(StripTest, AJumpBackGoesThroughThePreviousPageAndAJumpForwardThroughTheNext) {
    start(10);
    auto signs = quiz->signs();
    quiz->showQuestion(8);
    driver.settle();
    ASSERT_EQ(quiz->currentIndex(), 8);

    ASSERT_TRUE(driver.tap(item(4)));
    EXPECT_EQ(quiz->previousQuestionTableViewController()->sign()->id, signs[4].id);
    driver.advance(0.1);
    EXPECT_LT(pagerOffset(), 0);
    EXPECT_EQ(quiz->currentIndex(), 8); // only when the pager arrives
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 4);
    EXPECT_EQ(pagerOffset(), 0);
    EXPECT_EQ(quiz->currentQuestionTableViewController()->sign()->id, signs[4].id);

    ASSERT_TRUE(driver.tap(item(6)));
    EXPECT_EQ(quiz->nextQuestionTableViewController()->sign()->id, signs[6].id);
    driver.advance(0.1);
    EXPECT_GT(pagerOffset(), 0);
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 6);
}

TEST_F(StripTest, TappingTheCurrentItemChangesNothing) {
    start(5);
    ASSERT_TRUE(driver.tap(item(0)));
    driver.advance(0.05);
    EXPECT_EQ(pagerOffset(), 0);
    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 0);
    EXPECT_TRUE(quiz->acceptsAnswers());
}

} // namespace
