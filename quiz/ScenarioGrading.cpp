#include "quiz/ScenarioGrading.h"

namespace {

struct Bands {
    std::int64_t pointerUpTo;
    std::int64_t booksStandUpTo;
};

constexpr Bands shortQuizBands{2, 8};
constexpr Bands catalogueBands{50, 150};

const char* textFor(ResultsImage image, Scenario::Kind kind) {
    switch (image) {
    case ResultsImage::thumbsUp:
        return kind == Scenario::Kind::topic ? "Тема успешно пройдена!" : "Все вопросы пройдены!";
    case ResultsImage::pointer:
        return "Осталось немного подучить!";
    case ResultsImage::booksStand:
        return "Стоит готовиться получше!";
    default:
        return "Это никуда не годится!";
    }
}

} // namespace

QuizGrade gradeScenario(Scenario::Kind kind, std::int64_t wrongAnswers) {
    const Bands bands = kind == Scenario::Kind::all ? catalogueBands : shortQuizBands;
    ResultsImage image = ResultsImage::cry;
    if (wrongAnswers <= 0) {
        image = ResultsImage::thumbsUp;
    } else if (wrongAnswers <= bands.pointerUpTo) {
        image = ResultsImage::pointer;
    } else if (wrongAnswers <= bands.booksStandUpTo) {
        image = ResultsImage::booksStand;
    }
    return {image, textFor(image, kind), "Допущено ошибок: " + std::to_string(wrongAnswers)};
}
