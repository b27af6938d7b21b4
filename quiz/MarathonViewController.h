#pragma once

#include "quiz/MarathonOutcome.h"
#include "quiz/QuizViewController.h"

#include <memory>
#include <optional>

class NSTimer;

// The timed quiz: every sign in random order, ten seconds a question, until the first wrong
// answer, a question's time running out, or the last sign answered right. The run's right
// answers are checked against the stored record, and the questions reached stay open for review.
//
// While the window is minimised or hidden the countdown pauses, as the phone suspends the app:
// the question cannot be seen, so its time does not run, and it goes on from where it stood
// when the window is shown again.
class MarathonViewController : public QuizViewController {
public:
    static constexpr double timeLimit = 10;

    MarathonViewController();
    ~MarathonViewController() override;

    // The pending one-shot timer of the countdown; null before the run and after it.
    const std::shared_ptr<NSTimer>& timeLeftTimer() const { return timeLeftTimer_; }
    // Seconds left for the current question; absent until the view loads.
    const std::optional<double>& timeLeft() const { return timeLeft_; }

    void viewDidLoad() override;

    ScreenClass screenClass() const override { return ScreenClass::marathon; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return ScreenClass::quiz; }

protected:
    void selectedOptionDidChange(const Sign& sign) override;
    void quizFinishedDidChange() override;

private:
    // Shows the time left and arms the next tick, or runs the time-out once it is below zero.
    void tick();
    void restartCountdown();
    void armTimer();
    void stopTimer();
    void handleAnswer(const Sign& answered);
    void finish(MarathonEnding ending);
    void finishQuiz();
    void windowDidHide();
    void windowWillShow();

    std::shared_ptr<NSTimer> timeLeftTimer_;
    std::optional<double> timeLeft_;
    // The uptime at which the next tick is due. Each tick is due one second after the one
    // before, not one second after it ran, so a late tick does not push the later ones back.
    double nextTickDue_ = 0;
    // While the window is hidden: how long the pending tick still had to go.
    std::optional<double> pausedTickIn_;
    std::shared_ptr<void> hideObservation_;
    std::shared_ptr<void> showObservation_;
};
