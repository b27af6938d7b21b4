// The quiz screen on a 390 x 844 window at scale 2, driven headless. One frame is what the
// window does per display refresh: run the due timers and animations, the layout pass, draw.
// Each benchmark reports the median and 95th percentile in milliseconds.
#include "quiz/QuestionTableViewController.h"
#include "quiz/QuizViewController.h"

#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/backend/TestDriver.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

// Moves on after a right answer, as the training modes do.
class MovingOnQuiz : public QuizViewController {
protected:
    void selectedOptionDidChange(const Sign&) override {
        if (auto next = nextUnansweredIndex()) {
            showQuestion(*next);
        } else {
            setQuizFinished(true);
        }
    }
};

struct Screen {
    explicit Screen(std::size_t count)
        : driver({.size = {390, 844}, .scale = 2}) {
        const auto& all = AppData::shared().signs;
        quiz = std::make_shared<MovingOnQuiz>();
        quiz->setSigns({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)});
        driver.start(quiz);
        driver.settle();
        frame();
    }
    // One display refresh; returns its wall time in milliseconds.
    double frame() {
        auto start = std::chrono::steady_clock::now();
        driver.advance(kFrame);
        benchmark::DoNotOptimize(renderer.render(*driver.keyWindow(), 2));
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }
    // Frames until the pager is back at rest.
    void framesUntilSettled(std::vector<double>& frames) {
        for (int i = 0; i < 120; ++i) {
            frames.push_back(frame());
            if (quiz->acceptsAnswers() || quiz->quizFinished()) {
                if (quiz->containersScrollView()->contentOffset().x == 0) {
                    break;
                }
            }
        }
        driver.settle();
    }

    TestDriver driver;
    std::shared_ptr<MovingOnQuiz> quiz;
    Renderer renderer;
};

void report(benchmark::State& state, std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    auto percentile = [&](double p) {
        return frames.empty() ? 0
                              : frames[std::min(frames.size() - 1, std::size_t(p * frames.size()))];
    };
    state.counters["median_ms"] = percentile(0.5);
    state.counters["p95_ms"] = percentile(0.95);
    state.counters["frames"] = double(frames.size());
}

// A right answer, from the row's selection (what a tap on a choice ends in) through scoring,
// the stores, the strip reload and the page rebuild, to the next frame drawn.
void BM_AnswerToNextFrame(benchmark::State& state) {
    AppStats::shared().setLastCorrectCount({});
    auto screen = std::make_unique<Screen>(AppData::shared().signs.size());
    std::vector<double> times, selectTimes;
    for (auto _ : state) {
        state.PauseTiming();
        if (screen->quiz->quizFinished()) {
            screen = std::make_unique<Screen>(AppData::shared().signs.size());
        }
        auto& page = *screen->quiz->currentQuestionTableViewController();
        const Sign sign = *page.sign();
        const auto& choices = screen->quiz->shuffledOptions().at(std::string(sign.id));
        auto position = std::find(choices.begin(), choices.end(), sign.name) - choices.begin();
        auto table = page.tableView();
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        page.didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1 + position, 0));
        auto mid = std::chrono::steady_clock::now();
        selectTimes.push_back(std::chrono::duration<double, std::milli>(mid - start).count());
        screen->frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());

        state.PauseTiming();
        screen->driver.settle();
        screen->frame();
        state.ResumeTiming();
    }
    std::sort(selectTimes.begin(), selectTimes.end());
    // The part before drawing: scoring, stores, strip reload and page rebuilds.
    state.counters["select_median_ms"] = selectTimes[selectTimes.size() / 2];
    report(state, times);
}
BENCHMARK(BM_AnswerToNextFrame)->Unit(benchmark::kMillisecond)->Iterations(150);

// Every frame of turning to the next page, 150 questions.
void BM_PageTurnFrame(benchmark::State& state) {
    Screen screen(150);
    std::vector<double> frames;
    for (auto _ : state) {
        auto next = (screen.quiz->currentIndex() + 1) % 150;
        screen.quiz->showQuestion(next);
        screen.framesUntilSettled(frames);
    }
    report(state, frames);
}
BENCHMARK(BM_PageTurnFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// Every frame of a strip jump from one end of 150 questions to the other and back.
void BM_StripJumpFrame(benchmark::State& state) {
    Screen screen(150);
    std::vector<double> frames;
    for (auto _ : state) {
        screen.quiz->showQuestion(screen.quiz->currentIndex() == 0 ? 149 : 0);
        screen.framesUntilSettled(frames);
    }
    report(state, frames);
}
BENCHMARK(BM_StripJumpFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
