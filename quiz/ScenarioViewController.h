#pragma once

#include "quiz/QuizViewController.h"
#include "quiz/Scenario.h"

#include <memory>

// The quiz of the four training modes: one part of a topic, the signs last answered wrong, all
// signs, or the favourites. A right answer moves on by itself, a wrong one waits for the
// continue button; when every question is answered, the quiz is graded by its mistakes and a
// fresh quiz of the same scenario is prepared for retry.
class ScenarioViewController : public QuizViewController {
    struct Key {
        explicit Key() = default;
    };

public:
    using Scenario = ::Scenario;

    // The screen for `scenario`, or null for mistakes or favourites when there is no such sign.
    static std::shared_ptr<ScenarioViewController> create(Scenario scenario);
    // Use create().
    ScenarioViewController(Key, Scenario scenario);

    const Scenario& scenario() const { return scenario_; }

    void viewDidLoad() override;

    ScreenClass screenClass() const override { return ScreenClass::scenario; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return ScreenClass::quiz; }

protected:
    void selectedOptionDidChange(const Sign& sign) override;
    void quizFinishedDidChange() override;

private:
    void handleAnswer(const Sign& answered);
    void gradeQuiz();
    void finishQuiz();

    const Scenario scenario_;
};
