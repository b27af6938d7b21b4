#include "quiz/MarathonOutcome.h"

#include <gtest/gtest.h>

namespace {

TEST(MarathonOutcomeTest, OutcomesTextsTitlesAndRecords) {
    using E = MarathonEnding;
    using I = ResultsImage;
    struct Case {
        E ending;
        std::int64_t right;
        std::int64_t record;
        MarathonOutcome expected;
    };
    const char* const broken = "Вы побили свой рекорд!";
    const char* const notBroken = "Рекорд не побит!";
    const Case cases[] = {
        // Time-out: N < M, N = M, N > M, and the first question (0 against 0).
        {E::timeOut,
         3,
         7,
         {{I::timer, notBroken, "Верных ответов: 3\nРекорд: 7"}, "Время истекло", {}}},
        {E::timeOut,
         7,
         7,
         {{I::timer, notBroken, "Верных ответов: 7\nРекорд: 7"}, "Время истекло", {}}},
        {E::timeOut, 8, 7, {{I::record, broken, "Верных ответов: 8"}, "Время истекло", 8}},
        {E::timeOut,
         0,
         0,
         {{I::timer, notBroken, "Верных ответов: 0\nРекорд: 0"}, "Время истекло", {}}},
        // Wrong answer: the same three, and the first question.
        {E::wrongAnswer,
         3,
         7,
         {{I::sad, notBroken, "Верных ответов: 3\nРекорд: 7"}, "Марафон завершен", {}}},
        {E::wrongAnswer,
         7,
         7,
         {{I::sad, notBroken, "Верных ответов: 7\nРекорд: 7"}, "Марафон завершен", {}}},
        {E::wrongAnswer,
         12,
         7,
         {{I::record, broken, "Верных ответов: 12"}, "Марафон завершен", 12}},
        {E::wrongAnswer,
         0,
         0,
         {{I::sad, notBroken, "Верных ответов: 0\nРекорд: 0"}, "Марафон завершен", {}}},
        // Every question answered: stored even when it equals the record.
        {E::allAnswered,
         185,
         186,
         {{I::record, "Вы ответили на все вопросы!", "Верных ответов: 186"},
          "Марафон пройден",
          186}},
        {E::allAnswered,
         185,
         0,
         {{I::record, "Вы ответили на все вопросы!", "Верных ответов: 186"},
          "Марафон пройден",
          186}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.ending)) + ": " + std::to_string(c.right) + " against " +
                     std::to_string(c.record));
        EXPECT_EQ(marathonOutcome(c.ending, c.right, c.record, 186), c.expected);
    }
}

} // namespace
