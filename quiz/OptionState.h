#pragma once

// How a choice of a question page shows: untouched, the right answer, or the wrong one chosen.
enum class OptionState {
    neutral = 0,
    correct = 1,
    wrong = 2,
};
