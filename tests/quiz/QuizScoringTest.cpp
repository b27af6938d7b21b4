/*
 * Checks how QuizViewController records answers: the statistics, ad counter, haptics and events a
 * tapped answer writes, which sign is scored, and when answers are refused. It also checks the
 * helpers for the next unanswered question, the wrong-answer count, sign lookup and the shuffled
 * choice lists. The scoring tests run a TrainingLikeQuiz in a TestDriver window, with
 * QuizScreenFixture resetting the shared statistics, analytics and haptics. The navigation and
 * choice tests build a bare QuizViewController without a window and call it directly.
 */
#include "QuizScreenTestSupport.h"

#include "platform/backend/TestDriver.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UINavigationController.h"
#include "services/AppAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using namespace quiztest;

class QuizScoringTest : public testing::Test, protected QuizScreenFixture {
protected:
    void start(std::size_t count) {
        quiz = std::make_shared<TrainingLikeQuiz>();
        quiz->setSigns(firstSigns(count));
        navigation = std::make_shared<UINavigationController>(quiz);
        driver.start(navigation, CGSize{390, 844});
        driver.settle();
    }

    TestDriver driver;
    std::shared_ptr<TrainingLikeQuiz> quiz;
    std::shared_ptr<UINavigationController> navigation;
};

// One row of the scoring table: the sign's streak before the answer (none when it has no entry),
// whether the right name is tapped, the expected streak after, the changes to the total-correct,
// correct and mistakes counts, and the number of haptic impacts.
struct ScoringCase {
    const char* name;
    std::optional<std::int64_t> streakBefore;
    bool right;
    std::int64_t streakAfter;
    std::int64_t totalAdded;
    std::int64_t correctAdded;
    std::int64_t mistakesAdded;
    std::size_t haptics;
};

TEST_F(QuizScoringTest, AnAnswerTappedOnThePageIsScoredAtOnce) {
    // For example, the third row: after a streak of 3, a wrong answer sets the streak to 0, leaves
    // the total alone, takes one off the correct count, adds a mistake and makes one light impact.
    // In the fourth row, a right answer after a streak of 0 takes one back off the mistakes count.
    const ScoringCase cases[] = {
        {"first answer, right", std::nullopt, true, 1, 1, 1, 0, 0},
        {"first answer, wrong", std::nullopt, false, 0, 0, 0, 1, 1},
        {"wrong after a streak of 3", 3, false, 0, 0, -1, 1, 1},
        {"right after a wrong answer", 0, true, 1, 1, 1, -1, 0},
        {"right again after a streak of 3", 3, true, 4, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case resets the shared stats and haptics, and its sink replaces the
        // test's so eventNames reads only this case's reports. Its destructor clears the shared
        // analytics at the end of each case.
        QuizScreenFixture fresh;
        sink = fresh.sink;
        auto& stats = AppStats::shared();
        const Sign& sign = AppData::shared().signs[0];
        std::string id(sign.id);
        if (c.streakBefore) {
            stats.setLastCorrectCount({{id, *c.streakBefore}});
        }
        // The total is set to 5 after the reset, so the expected total is 5 plus the case's
        // change.
        stats.setTotalCorrectCount(5);
        auto correctBefore = stats.correctCount();
        auto counterBefore = AppAds::shared()->questionsCounter;
        auto mistakesBefore = stats.mistakesCount();

        // Replaces the quiz, the navigation controller and the driver's root in every case.
        start(3);
        // There is no settle before the checks, so scoring must be complete when the tap returns.
        ASSERT_TRUE(driver.tapText(c.right ? std::string(sign.name) : wrongAnswer(sign)));

        EXPECT_EQ(AppAds::shared()->questionsCounter, counterBefore + 1);
        EXPECT_EQ(stats.lastCorrectCount().at(id), c.streakAfter);
        EXPECT_EQ(stats.totalCorrectCount(), 5 + c.totalAdded);
        EXPECT_EQ(stats.correctCount() - correctBefore, c.correctAdded);
        EXPECT_EQ(stats.mistakesCount() - mistakesBefore, c.mistakesAdded);
        EXPECT_EQ(UIImpactFeedbackGenerator::impactCount(), c.haptics);
        if (c.haptics) {
            EXPECT_EQ(UIImpactFeedbackGenerator::recordedImpacts().front(),
                      UIImpactFeedbackStyle::light);
        }
        if (c.right) {
            EXPECT_EQ(eventNames(), std::vector<std::string>{});
        } else {
            ASSERT_EQ(eventNames(), std::vector<std::string>{"mistake"});
            // The mistake event names the sign under the "sign" parameter.
            EXPECT_EQ(sink->reports().back().parameters->at("sign"), id);
        }
        // Written through at once.
        auto stored = stats.userDefaults()->objectForKey("lastAnswers");
        ASSERT_TRUE(stored);
        EXPECT_EQ(quiz->answersHeard, 1);
        // Settled at the end so the next case starts with no animation running.
        driver.settle();
    }
}

TEST_F(QuizScoringTest, TheSignAnsweredIsScoredNotTheCurrentOne) {
    start(3);
    auto signs = quiz->signs();
    ASSERT_EQ(quiz->currentIndex(), 0);

    // The page of the second question answers while the first is current.
    ASSERT_TRUE(quiz->setSelectedOption(signs[1], std::string(signs[1].name)));

    const auto& streaks = AppStats::shared().lastCorrectCount();
    EXPECT_EQ(streaks.count(std::string(signs[0].id)), 0u);
    EXPECT_EQ(streaks.at(std::string(signs[1].id)), 1);
    EXPECT_EQ(quiz->answeredIds, std::vector<std::string>{std::string(signs[1].id)});
}

TEST_F(QuizScoringTest, NoAnswerIsTakenWhileThePagerIsBetweenPages) {
    start(3);
    auto signs = quiz->signs();
    // The control with the text 2 starts a move; 0.1 s later the pager's offset is off zero, so it
    // sits between pages.
    ASSERT_TRUE(driver.tapText("2"));
    driver.advance(0.1);
    ASSERT_NE(quiz->containersScrollView()->contentOffset().x, 0);

    EXPECT_FALSE(quiz->acceptsAnswers());
    EXPECT_FALSE(quiz->setSelectedOption(signs[1], std::string(signs[1].name)));
    EXPECT_TRUE(quiz->selectedOption().empty());
    EXPECT_EQ(AppStats::shared().totalCorrectCount(), 0);

    driver.settle();
    EXPECT_EQ(quiz->currentIndex(), 1);
    EXPECT_TRUE(quiz->acceptsAnswers());
}

TEST_F(QuizScoringTest, NothingIsRecordedOnceTheQuizIsFinished) {
    start(3);
    auto signs = quiz->signs();
    // Setting finished twice calls the hook once.
    quiz->setQuizFinished(true);
    quiz->setQuizFinished(true);
    EXPECT_EQ(quiz->finishesHeard, 1);

    EXPECT_FALSE(quiz->setSelectedOption(signs[0], std::string(signs[0].name)));
    EXPECT_TRUE(quiz->selectedOption().empty());
    EXPECT_EQ(quiz->answersHeard, 0);
    EXPECT_EQ(AppStats::shared().totalCorrectCount(), 0);
}

TEST_F(QuizScoringTest, ASignIsAnsweredOnceAndOnlyWithOneOfItsChoices) {
    start(3);
    const Sign sign = quiz->signs()[0];
    // A text outside the sign's choices is refused. Once a wrong answer is accepted, the right
    // name is refused as well, and the streak stays 0.
    EXPECT_FALSE(quiz->setSelectedOption(sign, "Нет такого ответа"));
    ASSERT_TRUE(quiz->setSelectedOption(sign, wrongAnswer(sign)));
    EXPECT_FALSE(quiz->setSelectedOption(sign, std::string(sign.name)));
    EXPECT_EQ(quiz->selectedOption().at(std::string(sign.id)), wrongAnswer(sign));
    EXPECT_EQ(AppStats::shared().lastCorrectCount().at(std::string(sign.id)), 0);
    EXPECT_EQ(quiz->answersHeard, 1);
}

// Positions of answered questions, the current position, and the expected result.
struct NextCase {
    std::size_t count;
    std::int64_t current;
    std::set<std::int64_t> answered;
    std::optional<std::int64_t> next;
};

TEST(QuizNavigationTest, NextUnansweredIndexSearchesForwardThenFromTheStart) {
    // Traced: {5, 2, {3, 4}} finds 3 and 4 answered after position 2, wraps, and returns 0. {5, 2,
    // {0, 1, 3, 4}} returns nothing even though position 2 is unanswered, so the current position
    // is never the result; {1, 0, {}} returns nothing for the same reason.
    const NextCase cases[] = {
        {5, 2, {0, 3}, 4}, {5, 2, {3, 4}, 0},    {5, 2, {0, 1, 3, 4}, std::nullopt}, {5, 2, {}, 3},
        {5, 4, {}, 0},     {5, 0, {1, 2, 3}, 4}, {1, 0, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto quiz = std::make_shared<QuizViewController>();
        quiz->setSigns(firstSigns(c.count));
        for (auto position : c.answered) {
            const Sign& sign = quiz->signs()[static_cast<std::size_t>(position)];
            // Answers are given before the current index is set, using the right name.
            ASSERT_TRUE(quiz->setSelectedOption(sign, std::string(sign.name)));
        }
        quiz->setCurrentIndex(c.current);
        EXPECT_EQ(quiz->nextUnansweredIndex(), c.next) << "current " << c.current;
    }
}

TEST(QuizNavigationTest, WrongAnswerCountCountsAnsweredSignsWhoseAnswerIsNotTheName) {
    // Answers by position: true right, false wrong, absent unanswered.
    const std::vector<std::vector<std::optional<bool>>> cases = {
        {true, false, true, std::nullopt, std::nullopt},
        {},
        {false, false},
        {std::nullopt, std::nullopt},
    };
    for (const auto& answers : cases) {
        auto quiz = std::make_shared<QuizViewController>();
        // At least one sign is set even for the empty case. Absent entries stay unanswered and
        // don't count as wrong.
        quiz->setSigns(firstSigns(std::max<std::size_t>(answers.size(), 1)));
        std::int64_t wrong = 0;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            if (!answers[i]) {
                continue;
            }
            const Sign& sign = quiz->signs()[i];
            quiz->setSelectedOption(sign, *answers[i] ? std::string(sign.name) : wrongAnswer(sign));
            wrong += *answers[i] ? 0 : 1;
        }
        EXPECT_EQ(quiz->wrongAnswerCount(), wrong);
    }
}

TEST(QuizNavigationTest, IndexOfSignFindsTheFirstSignWithTheSameId) {
    auto quiz = std::make_shared<QuizViewController>();
    auto signs = firstSigns(4);
    // signs[1] appears twice and its first position, 1, is returned; signs[3] is not in the list,
    // so there is no index.
    quiz->setSigns({signs[0], signs[1], signs[2], signs[1]});
    EXPECT_EQ(quiz->indexOfSign(signs[1]), 1);
    EXPECT_EQ(quiz->indexOfSign(signs[3]), std::nullopt);
}

TEST(QuizChoicesTest, EachChoiceListHoldsTheNameAndTheThreeWrongAnswersOnce) {
    auto quiz = std::make_shared<QuizViewController>();
    quiz->setSigns(AppData::shared().signs);
    // One choice list per sign id across the whole catalogue.
    ASSERT_EQ(quiz->shuffledOptions().size(), AppData::shared().signs.size());
    for (const Sign& sign : AppData::shared().signs) {
        std::vector<std::string> expected{std::string(sign.name)};
        for (auto option : sign.options) {
            expected.emplace_back(option);
        }
        auto shown = quiz->shuffledOptions().at(std::string(sign.id));
        // Both sides are sorted so only membership is compared, not the shuffled order.
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << sign.id;
    }
}

TEST(QuizChoicesTest, TheNamesPositionVariesBetweenQuizzes) {
    const Sign& sign = AppData::shared().signs[0];
    std::set<std::size_t> positions;
    // Up to 200 fresh quizzes, stopping early once the name has been seen at all four positions.
    for (int run = 0; run < 200 && positions.size() < 4; ++run) {
        auto quiz = std::make_shared<QuizViewController>();
        quiz->setSigns({sign});
        const auto& choices = quiz->shuffledOptions().at(std::string(sign.id));
        positions.insert(static_cast<std::size_t>(
            std::find(choices.begin(), choices.end(), sign.name) - choices.begin()));
    }
    EXPECT_EQ(positions.size(), 4u);
}

TEST(QuizChoicesTest, AReassignedListKeepsEveryChoiceOrderAndShufflesOnlyNewSigns) {
    auto quiz = std::make_shared<QuizViewController>();
    auto signs = firstSigns(6);
    quiz->setSigns({signs.begin(), signs.begin() + 5});
    auto before = quiz->shuffledOptions();

    // A subset of the first five signs leaves the map unchanged, so lists are neither re-shuffled
    // nor dropped for signs no longer set.
    quiz->setSigns({signs[1], signs[3]});
    EXPECT_EQ(quiz->shuffledOptions(), before);

    // Adding signs[5] adds one entry, for 6, while the five earlier lists keep their order.
    quiz->setSigns({signs[3], signs[5]});
    EXPECT_EQ(quiz->shuffledOptions().size(), 6u);
    for (const auto& [id, choices] : before) {
        EXPECT_EQ(quiz->shuffledOptions().at(id), choices);
    }
}

} // namespace
