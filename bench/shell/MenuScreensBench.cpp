// The menu screens in a 390 x 844 window at scale 2, inside the navigation controller:
// - the main menu coming back on screen: its appearance (rebuilding the rows from the progress
//   store and asking for the companion apps), the layout pass and drawing the window;
// - a frame of scrolling the practice list: move the offset 20 points, lay out, draw the whole
//   window as the SDL window does.
// Each reports the median and 95th percentile in milliseconds.
#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/backend/TestDriver.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/MainTableViewController.h"
#include "shell/PracticeTableViewController.h"
#include "support/FakeURLOpener.h"
#include "support/FrameTimes.h"
#include "support/WindowCanvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the run away from the user's own settings and progress.
struct ScratchHome {
    ScratchHome() {
        root =
            std::filesystem::temp_directory_path() / ("vored-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", root.c_str(), 1);
    }
    ~ScratchHome() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    std::filesystem::path root;
};

void report(benchmark::State& state, std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    auto percentile = [&](double p) {
        return frames.empty() ? 0
                              : frames[std::min(frames.size() - 1, std::size_t(p * frames.size()))];
    };
    state.counters["median_ms"] = percentile(0.5);
    state.counters["p95_ms"] = percentile(0.95);
}

// Some progress, so that the counters and marks are not all in their empty state.
void someProgress() {
    AppStats::AnswerMap answers;
    const auto& signs = AppData::shared().signs;
    for (std::size_t i = 0; i < signs.size(); i += 2) {
        answers[std::string(signs[i].id)] = std::int64_t(i % 3);
    }
    AppStats::shared().setLastCorrectCount(std::move(answers));
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_MainMenuAppearance(benchmark::State& state) {
    ScratchHome home;
    URLOpener::setShared(std::make_shared<FakeURLOpener>());
    someProgress();
    TestDriver driver({.size = {390, 844}, .scale = 2});
    auto menu = std::make_shared<MainTableViewController>();
    auto navigation = std::make_shared<UINavigationController>(menu);
    navigation->navigationBar()->setPrefersLargeTitles(true);
    driver.start(navigation);
    driver.settle();
    UIWindow& window = *driver.keyWindow();
    Renderer renderer;
    renderer.render(window, 2);

    std::vector<double> frames;
    for (auto _ : state) {
        menu->beginAppearanceTransition(false, false);
        menu->endAppearanceTransition();
        auto start = Clock::now();
        menu->beginAppearanceTransition(true, false);
        menu->endAppearanceTransition();
        window.layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.render(window, 2));
        frames.push_back(millisecondsSince(start));
    }
    report(state, std::move(frames));
    state.counters["rows"] = double(menu->tableCells().size());
    URLOpener::setShared(nullptr);
}
BENCHMARK(BM_MainMenuAppearance)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_PracticeListScrollFrame(benchmark::State& state) {
    ScratchHome home;
    someProgress();
    TestDriver driver({.size = {390, 844}, .scale = 2});
    auto practice = std::make_shared<PracticeTableViewController>();
    auto navigation = std::make_shared<UINavigationController>(practice);
    navigation->navigationBar()->setPrefersLargeTitles(true);
    driver.start(navigation);
    driver.settle();
    auto table = practice->tableView();
    WindowCanvas canvas(driver.window());
    canvas.draw();

    // A steady drag of 20 points a frame (1200 points a second at 60 Hz), to the end and back.
    CGFloat step = 20;
    FrameTimes frames;
    for (auto _ : state) {
        frames.measure([&] {
            CGFloat y = table->contentOffset().y + step;
            if (y > table->maximumContentOffset().y || y < table->minimumContentOffset().y) {
                step = -step;
                y = table->contentOffset().y + step;
            }
            table->setContentOffset({0, y});
            canvas.draw(); // lays out, then draws the whole window
        });
    }
    frames.report(state);
}
BENCHMARK(BM_PracticeListScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
