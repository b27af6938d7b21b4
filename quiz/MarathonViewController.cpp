#include "quiz/MarathonViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/uikit/UIApplicationNotifications.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UIScrollView.h"
#include "quiz/ResultsViewController.h"
#include "quiz/UniformShuffle.h"
#include "services/AppMetrics.h"
#include "ui/TimeFormatting.h"

#include <algorithm>

MarathonViewController::MarathonViewController() {
    auto signs = AppData::shared().signs;
    uniformShuffle(signs);
    // Assigning the signs prepares each one's shuffled choices.
    setSigns(std::move(signs));
}

MarathonViewController::~MarathonViewController() {
    stopTimer();
}

void MarathonViewController::viewDidLoad() {
    QuizViewController::viewDidLoad();
    restartCountdown();
    containersScrollView()->setScrollEnabled(false);
    indexCollectionView()->setUserInteractionEnabled(false);
    AppMetrics::shared().reportStartQuiz("marathon");

    std::weak_ptr<MarathonViewController> weak =
        std::static_pointer_cast<MarathonViewController>(sharedFromThis());
    auto& center = NSNotificationCenter::defaultCenter();
    hideObservation_ = center.addObserverForName(UIApplicationDidEnterBackgroundNotification,
                                                 nullptr, [weak](const NSNotification&) {
                                                     if (auto self = weak.lock()) {
                                                         self->windowDidHide();
                                                     }
                                                 });
    showObservation_ = center.addObserverForName(UIApplicationWillEnterForegroundNotification,
                                                 nullptr, [weak](const NSNotification&) {
                                                     if (auto self = weak.lock()) {
                                                         self->windowWillShow();
                                                     }
                                                 });
}

void MarathonViewController::restartCountdown() {
    timeLeft_ = timeLimit;
    nextTickDue_ = Clock::shared().uptime();
    pausedTickIn_.reset();
    tick();
}

void MarathonViewController::tick() {
    stopTimer();
    if (quizFinished()) {
        return;
    }
    if (*timeLeft_ >= 0) {
        setTitle(formatMinutesSeconds(*timeLeft_));
        nextTickDue_ += 1;
        armTimer();
    } else {
        finish(MarathonEnding::timeOut);
    }
}

void MarathonViewController::armTimer() {
    std::weak_ptr<MarathonViewController> weak =
        std::static_pointer_cast<MarathonViewController>(sharedFromThis());
    const double interval = std::max(0.0, nextTickDue_ - Clock::shared().uptime());
    timeLeftTimer_ = NSTimer::scheduledTimerWithTimeInterval(interval, false, [weak](NSTimer&) {
        if (auto self = weak.lock()) {
            *self->timeLeft_ -= 1;
            self->tick();
        }
    });
}

void MarathonViewController::stopTimer() {
    if (timeLeftTimer_) {
        timeLeftTimer_->invalidate();
        timeLeftTimer_.reset();
    }
}

void MarathonViewController::windowDidHide() {
    if (!timeLeftTimer_ || quizFinished()) {
        return;
    }
    pausedTickIn_ = std::max(0.0, nextTickDue_ - Clock::shared().uptime());
    stopTimer();
}

void MarathonViewController::windowWillShow() {
    if (!pausedTickIn_ || quizFinished()) {
        return;
    }
    nextTickDue_ = Clock::shared().uptime() + *pausedTickIn_;
    pausedTickIn_.reset();
    armTimer();
}

void MarathonViewController::selectedOptionDidChange(const Sign& sign) {
    handleAnswer(sign);
}

void MarathonViewController::quizFinishedDidChange() {
    finishQuiz();
}

void MarathonViewController::handleAnswer(const Sign& answered) {
    if (quizFinished()) {
        return;
    }
    // The question just answered; the base takes answers only from the page at rest, so it is
    // the one at `currentIndex`.
    const Sign& current = answered;
    auto answer = selectedOption().find(current.id);
    if (answer == selectedOption().end() || answer->second != current.name) {
        finish(MarathonEnding::wrongAnswer);
        return;
    }
    if (auto next = nextUnansweredIndex()) {
        showQuestion(*next);
        restartCountdown();
    } else {
        finish(MarathonEnding::allAnswered);
    }
}

void MarathonViewController::finish(MarathonEnding ending) {
    // An answer and the time-out may fall in the same turn of the run loop: the first decides.
    if (quizFinished()) {
        return;
    }
    auto& stats = AppStats::shared();
    MarathonOutcome outcome = marathonOutcome(ending, currentIndex(), stats.marathonScore(),
                                              static_cast<std::int64_t>(signs().size()));
    if (outcome.newRecord) {
        stats.setMarathonScore(*outcome.newRecord);
    }
    const auto& results = resultsViewController();
    results->setResultsImage(outcome.grade.image);
    results->setText(std::move(outcome.grade.text));
    results->setSubtitle(std::move(outcome.grade.subtitle));
    setTitle(outcome.title);
    setQuizFinished(true);
}

void MarathonViewController::finishQuiz() {
    stopTimer();
    pausedTickIn_.reset();
    // Keep the questions reached, the one that ended the run included, for review.
    auto reached = signs();
    if (static_cast<std::size_t>(currentIndex()) + 1 < reached.size()) {
        reached.erase(reached.begin() + currentIndex() + 1, reached.end());
    }
    setSigns(std::move(reached));
    reloadPages();
    containersScrollView()->setScrollEnabled(signs().size() > 1);
    indexCollectionView()->setUserInteractionEnabled(true);
    // Shuffled now; its countdown starts only when it is shown.
    resultsViewController()->setRetryViewController(std::make_shared<MarathonViewController>());
    continueButton()->setHidden(false);
}
