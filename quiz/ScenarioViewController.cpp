#include "quiz/ScenarioViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppSettings.h"
#include "catalogue/AppStats.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UIScrollView.h"
#include "quiz/ResultsViewController.h"
#include "quiz/ScenarioGrading.h"
#include "quiz/UniformShuffle.h"
#include "services/AppMetrics.h"

#include <algorithm>
#include <unordered_set>

namespace {

const char* titleFor(const Scenario& scenario) {
    switch (scenario.kind()) {
    case Scenario::Kind::topic:
        return nullptr;
    case Scenario::Kind::mistakes:
        return "Мои ошибки";
    case Scenario::Kind::all:
        return "Все знаки";
    case Scenario::Kind::favorites:
        return "Избранное";
    }
    return nullptr;
}

std::vector<Sign> signsFor(const Scenario& scenario) {
    const auto& catalogue = AppData::shared().signs;
    const bool keepOrder = AppSettings::shared().orderSigns();
    std::vector<Sign> signs;
    switch (scenario.kind()) {
    case Scenario::Kind::topic:
        signs = scenario.topicSigns();
        if (!keepOrder) {
            uniformShuffle(signs);
        }
        break;
    case Scenario::Kind::mistakes: {
        const auto& streaks = AppStats::shared().lastCorrectCount();
        for (const auto& sign : catalogue) {
            auto entry = streaks.find(sign.id);
            if (entry != streaks.end() && entry->second == 0) {
                signs.push_back(sign);
            }
        }
        uniformShuffle(signs);
        break;
    }
    case Scenario::Kind::all:
        signs = catalogue;
        if (!keepOrder) {
            uniformShuffle(signs);
        }
        break;
    case Scenario::Kind::favorites: {
        const auto& favorites = AppStats::shared().favorites();
        const std::unordered_set<std::string_view> ids(favorites.begin(), favorites.end());
        for (const auto& sign : catalogue) {
            if (ids.contains(sign.id)) {
                signs.push_back(sign);
            }
        }
        break;
    }
    }
    return signs;
}

} // namespace

std::shared_ptr<ScenarioViewController> ScenarioViewController::create(Scenario scenario) {
    auto screen = std::make_shared<ScenarioViewController>(Key{}, std::move(scenario));
    const auto kind = screen->scenario().kind();
    if ((kind == Scenario::Kind::mistakes || kind == Scenario::Kind::favorites) &&
        screen->signs().empty()) {
        return nullptr;
    }
    return screen;
}

ScenarioViewController::ScenarioViewController(Key, Scenario scenario)
    : scenario_(std::move(scenario)) {
    const char* title = titleFor(scenario_);
    setTitle(title ? title : scenario_.topicTitle());
    // Assigning the signs prepares each one's shuffled choices.
    setSigns(signsFor(scenario_));
}

void ScenarioViewController::viewDidLoad() {
    QuizViewController::viewDidLoad();
    containersScrollView()->setScrollEnabled(signs().size() > 1);
    indexCollectionView()->setUserInteractionEnabled(true);
    AppMetrics::shared().reportStartQuiz(scenario_.typeName());
}

void ScenarioViewController::selectedOptionDidChange(const Sign& sign) {
    handleAnswer(sign);
}

void ScenarioViewController::quizFinishedDidChange() {
    finishQuiz();
}

void ScenarioViewController::handleAnswer(const Sign& answered) {
    auto next = nextUnansweredIndex();
    if (!next) {
        gradeQuiz();
        return;
    }
    // The question just answered; the base takes answers only from the page at rest, so it is
    // the one at `currentIndex`.
    const Sign& current = answered;
    auto answer = selectedOption().find(current.id);
    if (answer != selectedOption().end() && answer->second == current.name) {
        showQuestion(*next);
    } else {
        continueButton()->setHidden(false);
    }
}

void ScenarioViewController::gradeQuiz() {
    QuizGrade grade = gradeScenario(scenario_.kind(), wrongAnswerCount());
    const auto& results = resultsViewController();
    results->setResultsImage(grade.image);
    results->setText(std::move(grade.text));
    results->setSubtitle(std::move(grade.subtitle));
    setTitle("Тренировка завершена");
    setQuizFinished(true);
}

void ScenarioViewController::finishQuiz() {
    // Built now, from the progress as this quiz left it: a mistakes retry holds only the signs
    // still wrong, and is absent when none are.
    resultsViewController()->setRetryViewController(create(scenario_));
    continueButton()->setHidden(false);
}
