#pragma once

#include "quiz/QuizGrade.h"

#include <cstdint>
#include <optional>
#include <string>

// How a marathon run ended.
enum class MarathonEnding { timeOut, wrongAnswer, allAnswered };

// Everything a finished run decides: the results screen's content, the quiz screen's title and
// the record to store, if any.
struct MarathonOutcome {
    QuizGrade grade;
    std::string title;
    std::optional<std::int64_t> newRecord;

    bool operator==(const MarathonOutcome&) const = default;
};

// `answeredRight` is the run's right answers, `record` the stored best and `signCount` the
// number of questions of the run. Only a run above the record is a record, except that a run
// through every question always stores its count.
MarathonOutcome marathonOutcome(MarathonEnding ending, std::int64_t answeredRight,
                                std::int64_t record, std::int64_t signCount);
