#include "quiz/ScenarioGrading.h"

#include <gtest/gtest.h>

namespace {

using Kind = Scenario::Kind;

TEST(ScenarioGradingTest, BandsAndTextsAtEveryBound) {
    struct Case {
        Kind kind;
        std::int64_t wrong;
        ResultsImage image;
        const char* text;
    };
    const char* const topicDone = "Тема успешно пройдена!";
    const char* const allDone = "Все вопросы пройдены!";
    const char* const almost = "Осталось немного подучить!";
    const char* const better = "Стоит готовиться получше!";
    const char* const useless = "Это никуда не годится!";
    const Case cases[] = {
        {Kind::topic, 0, ResultsImage::thumbsUp, topicDone},
        {Kind::topic, 1, ResultsImage::pointer, almost},
        {Kind::topic, 2, ResultsImage::pointer, almost},
        {Kind::topic, 3, ResultsImage::booksStand, better},
        {Kind::topic, 8, ResultsImage::booksStand, better},
        {Kind::topic, 9, ResultsImage::cry, useless},
        {Kind::topic, 20, ResultsImage::cry, useless},
        {Kind::mistakes, 0, ResultsImage::thumbsUp, allDone},
        {Kind::mistakes, 2, ResultsImage::pointer, almost},
        {Kind::mistakes, 3, ResultsImage::booksStand, better},
        {Kind::mistakes, 8, ResultsImage::booksStand, better},
        {Kind::mistakes, 9, ResultsImage::cry, useless},
        {Kind::favorites, 0, ResultsImage::thumbsUp, allDone},
        {Kind::favorites, 2, ResultsImage::pointer, almost},
        {Kind::favorites, 3, ResultsImage::booksStand, better},
        {Kind::favorites, 8, ResultsImage::booksStand, better},
        {Kind::favorites, 9, ResultsImage::cry, useless},
        {Kind::all, 0, ResultsImage::thumbsUp, allDone},
        {Kind::all, 1, ResultsImage::pointer, almost},
        {Kind::all, 9, ResultsImage::pointer, almost},
        {Kind::all, 50, ResultsImage::pointer, almost},
        {Kind::all, 51, ResultsImage::booksStand, better},
        {Kind::all, 150, ResultsImage::booksStand, better},
        {Kind::all, 151, ResultsImage::cry, useless},
        {Kind::all, 186, ResultsImage::cry, useless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " with " + std::to_string(c.wrong));
        EXPECT_EQ(gradeScenario(c.kind, c.wrong),
                  (QuizGrade{c.image, c.text, "Допущено ошибок: " + std::to_string(c.wrong)}));
    }
    EXPECT_EQ(gradeScenario(Kind::topic, 0).subtitle, "Допущено ошибок: 0");
}

TEST(ScenarioGradingTest, TypeNamesForAnalytics) {
    EXPECT_EQ(Scenario::topic("Т", {}).typeName(), "topic");
    EXPECT_EQ(Scenario::mistakes().typeName(), "mistakes");
    EXPECT_EQ(Scenario::all().typeName(), "all");
    EXPECT_EQ(Scenario::favorites().typeName(), "favorites");
}

} // namespace
