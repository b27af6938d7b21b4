#pragma once

#include "platform/backend/TestDriver.h"

#include <memory>
#include <optional>
#include <string>

class QuizViewController;

// The application as its program starts it, on the headless driver, with the real preferences
// file under $XDG_CONFIG_HOME: opens «Все знаки» from the main menu and answers its questions by
// tapping their choices, as fast as it can. For tests that kill the process midway.
class AnsweringSession {
public:
    struct Answer {
        std::string signId;
        bool right = false;
    };

    // Launches the application and opens the quiz; false (with `error` set) when that fails.
    bool start(std::string& error);
    // The answer to the question shown now: its sign, and whether the tap will be the right name.
    std::optional<Answer> nextAnswer(bool right) const;
    // Taps the answer's choice and moves on to the next question (the continue button after a
    // wrong answer); after the last question, opens a fresh quiz. False when nothing took the tap.
    bool give(const Answer& answer, std::string& error);

private:
    std::shared_ptr<QuizViewController> quiz() const;
    bool openQuiz(std::string& error);

    std::unique_ptr<TestDriver> driver_;
};
