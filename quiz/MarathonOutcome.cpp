#include "quiz/MarathonOutcome.h"

MarathonOutcome marathonOutcome(MarathonEnding ending, std::int64_t answeredRight,
                                std::int64_t record, std::int64_t signCount) {
    const std::string rightAnswers = "Верных ответов: ";
    if (ending == MarathonEnding::allAnswered) {
        return {{ResultsImage::record, "Вы ответили на все вопросы!",
                 rightAnswers + std::to_string(signCount)},
                "Марафон пройден",
                signCount};
    }

    const std::string title =
        ending == MarathonEnding::timeOut ? "Время истекло" : "Марафон завершен";
    if (answeredRight > record) {
        return {{ResultsImage::record, "Вы побили свой рекорд!",
                 rightAnswers + std::to_string(answeredRight)},
                title,
                answeredRight};
    }
    return {{ending == MarathonEnding::timeOut ? ResultsImage::timer : ResultsImage::sad,
             "Рекорд не побит!",
             rightAnswers + std::to_string(answeredRight) + "\nРекорд: " + std::to_string(record)},
            title,
            std::nullopt};
}
