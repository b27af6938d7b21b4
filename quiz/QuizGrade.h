#pragma once

#include "quiz/ResultsImage.h"

#include <string>

// What a quiz mode writes to its results screen when the quiz is over.
struct QuizGrade {
    ResultsImage image;
    std::string text;
    std::string subtitle;

    bool operator==(const QuizGrade&) const = default;
};
