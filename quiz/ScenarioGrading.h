#pragma once

#include "quiz/QuizGrade.h"
#include "quiz/Scenario.h"

#include <cstdint>

// The training modes' grade for a finished quiz with `wrongAnswers` mistakes. The whole
// catalogue has wider bands than the short quizzes.
QuizGrade gradeScenario(Scenario::Kind kind, std::int64_t wrongAnswers);
