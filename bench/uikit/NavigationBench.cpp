// Push and pop of a table screen in a navigation controller at scale 2: the time of every frame
// of the slide (run-loop turn, layout and drawing), reported as median, 95th percentile and
// maximum in milliseconds, of the wall clock and of this thread's processor time.
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewController.h"
#include "platform/uikit/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

class RowCell final : public UITableViewCell {
public:
    RowCell()
        : label_(std::make_shared<UILabel>()) {
        contentView()->addSubview(label_);
        label_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                    UIViewAutoresizingFlexibleHeight);
    }
    void configure(const std::string& text) {
        label_->setText(text);
        label_->setFrame(CGRectInset(contentView()->bounds(), 20, 0));
    }

private:
    std::shared_ptr<UILabel> label_;
};

class ListScreen final : public UITableViewController {
public:
    explicit ListScreen(std::string title) { setTitle(std::move(title)); }
    void viewDidLoad() override { tableView()->registerClass<RowCell>("RowCell"); }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 200; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        auto cell = std::static_pointer_cast<RowCell>(
            table.dequeueReusableCellWithIdentifier("RowCell", path));
        cell->configure("Знак " + std::to_string(path.row() + 1) + ": уступите дорогу");
        return cell;
    }
};

// This thread's processor time: unlike the wall clock, it leaves out time the system gave to
// other programs.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    std::size_t index =
        std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

void BM_PushAndPopTableScreen(benchmark::State& state) {
    auto clock = std::make_shared<VirtualClock>();
    NSRunLoop::main().reset();
    Clock::setShared(clock);
    UIScreen::mainScreen()->setScale(2);
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto root = std::make_shared<ListScreen>("Тренировка");
    auto navigation = std::make_shared<UINavigationController>(root);
    navigation->navigationBar()->setPrefersLargeTitles(true);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    Renderer renderer;
    renderer.render(*window, 2);

    std::vector<double> frames;
    std::vector<double> cpuFrames;
    auto frame = [&] {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = threadMilliseconds();
        clock->advance(1.0 / 60);
        NSRunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        renderer.render(*window, 2);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpuFrames.push_back(threadMilliseconds() - cpuStart);
    };
    auto slide = [&] {
        for (int i = 0; i < 30 && (navigation->transitionCoordinator() || i < 2); ++i) {
            frame();
        }
    };
    for (auto _ : state) {
        navigation->pushViewController(std::make_shared<ListScreen>("Знаки"), true);
        slide();
        navigation->popViewControllerAnimated(true);
        slide();
    }
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["max_ms"] = percentile(frames, 1.0);
    state.counters["cpu_median_ms"] = percentile(cpuFrames, 0.5);
    state.counters["cpu_p95_ms"] = percentile(cpuFrames, 0.95);
    state.counters["cpu_max_ms"] = percentile(cpuFrames, 1.0);

    window.reset();
    navigation.reset();
    root.reset();
    NSRunLoop::main().reset();
    Clock::setShared(nullptr);
    UIScreen::mainScreen()->setScale(1);
}

BENCHMARK(BM_PushAndPopTableScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
