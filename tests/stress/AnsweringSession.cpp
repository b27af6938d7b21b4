/*
 * Drives the application on a headless TestDriver by tapping visible text. start launches it and
 * opens «Все знаки». nextAnswer builds an answer for the sign shown now, and give taps it, checks
 * the quiz recorded it, and moves on to the next question. When the quiz runs out, give reopens a
 * fresh one. Each failure is reported through the caller's error string, mostly with the texts on
 * screen.
 */
#include "AnsweringSession.h"

#include "catalogue/AppData.h"
#include "platform/uikit/UIButton.h"
#include "quiz/QuizViewController.h"
#include "shell/AppDelegate.h"
#include "shell/MainNavigationController.h"

namespace {

// Joins the visible texts with " | ", so "A" and "B" give "A | B"; with no texts the result is
// empty.
std::string visibleTextList(const TestDriver& driver) {
    std::string list;
    for (const auto& text : driver.visibleTexts()) {
        list += (list.empty() ? "" : " | ") + text;
    }
    return list;
}

} // namespace

bool AnsweringSession::start(std::string& error) {
    AppDelegate::registerClass();
    driver_ = std::make_unique<TestDriver>(WindowConfiguration{.size = {390, 844}, .scale = 2});
    if (int status = driver_->startApplication(AppDelegate::className); status != 0) {
        error = "the application did not start: status " + std::to_string(status);
        return false;
    }
    driver_->advance(1);
    return openQuiz(error);
}

bool AnsweringSession::openQuiz(std::string& error) {
    // Opening succeeds only when, after the tap and an advance, the top of the main navigation
    // stack is a QuizViewController.
    if (!driver_->tapText("Все знаки")) {
        error = "no «Все знаки» to tap; the screen shows: " + visibleTextList(*driver_);
        return false;
    }
    driver_->advance(1);
    if (!quiz()) {
        error = "«Все знаки» opened no quiz; the screen shows: " + visibleTextList(*driver_);
        return false;
    }
    return true;
}

std::shared_ptr<QuizViewController> AnsweringSession::quiz() const {
    // Null when the top controller is not a quiz; nextAnswer and give both treat that as failure.
    const auto& navigation = appDelegateShared()->mainNavigationController;
    return std::dynamic_pointer_cast<QuizViewController>(navigation->topViewController());
}

std::optional<AnsweringSession::Answer> AnsweringSession::nextAnswer(bool right) const {
    auto shown = quiz();
    if (!shown || shown->signs().empty()) {
        return std::nullopt;
    }
    return Answer{std::string(shown->currentSign().id), right};
}

bool AnsweringSession::give(const Answer& answer, std::string& error) {
    auto shown = quiz();
    // The answer must still match the shown sign, since it was built by an earlier nextAnswer
    // call.
    if (!shown || shown->currentSign().id != answer.signId) {
        error = "the question changed before the tap";
        return false;
    }
    const Sign& sign = shown->currentSign();
    // A wrong answer taps the sign's first option.
    const std::string choice(answer.right ? sign.name : sign.options[0]);
    if (!driver_->tapText(choice)) {
        error = "no choice «" + choice + "» to tap; the screen shows: " + visibleTextList(*driver_);
        return false;
    }
    // The tap counts only if the quiz stored a selection under this sign's id.
    if (shown->selectedOption().count(answer.signId) == 0) {
        error = "the tap on «" + choice + "» recorded no answer";
        return false;
    }
    driver_->advance(0.5);
    // On a finished quiz the result is that of reopening, and no continue button is sought.
    if (shown->quizFinished()) {
        // Out of questions: back to the menu and into a fresh quiz.
        appDelegateShared()->mainNavigationController->popToRootViewControllerAnimated(false);
        driver_->advance(1);
        return openQuiz(error);
    }
    if (!answer.right) {
        if (!driver_->tap(driver_->viewWithIdentifier("continueButton"))) {
            error = "no continue button after a wrong answer";
            return false;
        }
        driver_->advance(0.5);
    }
    return true;
}
