#pragma once

#include "quiz/QuizViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppSettings.h"
#include "catalogue/AppStats.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingReportSink.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImpactFeedbackGenerator.h"
#include "platform/uikit/UIScrollView.h"
#include "services/AppMetrics.h"

#include <memory>
#include <string>
#include <vector>

namespace quiztest {

// A mode as the training modes behave: on to the next unanswered question after a right
// answer, the continue button after a wrong one, finished when nothing is left. Counts its hook
// calls.
class TrainingLikeQuiz : public QuizViewController {
public:
    int answersHeard = 0;
    int finishesHeard = 0;
    std::vector<std::string> answeredIds;

protected:
    void selectedOptionDidChange(const Sign& sign) override {
        ++answersHeard;
        answeredIds.emplace_back(sign.id);
        bool right = selectedOption().at(std::string(sign.id)) == sign.name;
        auto next = nextUnansweredIndex();
        if (!next) {
            setQuizFinished(true);
            continueButton()->setHidden(false);
        } else if (!right) {
            continueButton()->setHidden(false);
        } else {
            showQuestion(*next);
        }
    }
    void quizFinishedDidChange() override { ++finishesHeard; }
};

// The first `count` catalogue signs.
inline std::vector<Sign> firstSigns(std::size_t count) {
    const auto& all = AppData::shared().signs;
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

// A wrong answer of the sign.
inline std::string wrongAnswer(const Sign& sign) {
    return std::string(sign.options[0]);
}

// Clears progress, settings and the recorded reports and haptics between tests.
class QuizScreenFixture {
public:
    QuizScreenFixture() {
        auto& stats = AppStats::shared();
        stats.setLastCorrectCount({});
        stats.setTotalCorrectCount(0);
        stats.setFavorites({});
        AppSettings::shared().setFontSize(17);
        sink = std::make_shared<RecordingReportSink>();
        Analytics::setShared(std::make_shared<Analytics>(sink));
        AppMetrics::shared().activateAnalytics();
        sink->clear();
        UIImpactFeedbackGenerator::resetRecordedImpacts();
    }
    ~QuizScreenFixture() {
        AppSettings::shared().setFontSize(17);
        Analytics::setShared(nullptr);
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& report : sink->reports()) {
            if (report.kind == AnalyticsReport::Kind::event) {
                names.push_back(report.name);
            }
        }
        return names;
    }

    std::shared_ptr<RecordingReportSink> sink;
};

} // namespace quiztest
