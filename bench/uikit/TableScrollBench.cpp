// Scrolling a 200-row table of self-sizing two-line Cyrillic cells on a 390 x 844 screen at
// scale 2. One frame is what the window does per display refresh while the finger moves: move
// the offset, run the layout pass, draw. Reports the median and 95th percentile frame.
#include "platform/render/Renderer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UITableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kTexts[] = {
    "Знак запрещает движение всех транспортных средств на этом участке",
    "Водитель обязан остановиться перед стоп-линией или перед знаком",
    "Обгон запрещён на всём протяжении участка до перекрёстка",
    "Место стоянки для легковых автомобилей и мотоциклов",
    "Пешеходный переход: уступите дорогу пешеходам на нём",
    "Главная дорога заканчивается за ближайшим перекрёстком",
};

class TextCell : public UITableViewCell {
public:
    static std::shared_ptr<TextCell> make() {
        auto cell = std::make_shared<TextCell>();
        cell->label = std::make_shared<UILabel>();
        cell->label->setNumberOfLines(0);
        cell->label->setFont(UIFont::systemFontOfSize(17));
        cell->label->setTranslatesAutoresizingMaskIntoConstraints(false);
        const auto& content = cell->contentView();
        content->addSubview(cell->label);
        UILayoutGuide& margins = content->layoutMarginsGuide();
        NSLayoutConstraint::activateConstraints({
            cell->label->topAnchor().constraintEqualToAnchor(margins.topAnchor()),
            cell->label->bottomAnchor().constraintEqualToAnchor(margins.bottomAnchor()),
            cell->label->leadingAnchor().constraintEqualToAnchor(margins.leadingAnchor()),
            cell->label->trailingAnchor().constraintEqualToAnchor(margins.trailingAnchor()),
        });
        return cell;
    }
    std::shared_ptr<UILabel> label;
};

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 200; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        auto cell = std::static_pointer_cast<TextCell>(
            table.dequeueReusableCellWithIdentifier("Text", path));
        cell->label->setText(std::to_string(path.row() + 1) + ". " + kTexts[path.row() % 6]);
        return cell;
    }
};

void BM_TableScrollFrame(benchmark::State& state) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {390, 844}});
    root->setTraitCollection({UIUserInterfaceStyle::light, UIUserInterfaceSizeClass::compact, 2});
    auto table = std::make_shared<UITableView>(CGRect{{0, 0}, {390, 844}}, UITableViewStyle::plain);
    root->addSubview(table);
    auto rows = std::make_shared<Rows>();
    table->registerClass([] { return TextCell::make(); }, "Text");
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->layoutIfNeeded();
    Renderer renderer;
    renderer.render(*root, 2);

    // A steady drag of 20 points a frame (1200 points a second at 60 Hz), down to the end and
    // back up; rows come into view measured for the first time on the way down.
    CGFloat step = 20;
    std::vector<double> frames;
    int reused = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CGFloat y = table->contentOffset().y + step;
        if (y > table->maximumContentOffset().y || y < table->minimumContentOffset().y) {
            step = -step;
            y = table->contentOffset().y + step;
        }
        table->setContentOffset({0, y});
        root->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.render(*root, 2));
        reused += renderer.reusedLastFrame();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(frames.begin(), frames.end());
    auto percentile = [&](double p) {
        return frames.empty() ? 0
                              : frames[std::min(frames.size() - 1, std::size_t(p * frames.size()))];
    };
    state.counters["median_ms"] = percentile(0.5);
    state.counters["p95_ms"] = percentile(0.95);
    state.counters["reused_frames"] = reused; // frames the renderer did not draw again
    state.counters["visible_cells"] = double(table->visibleCells().size());
    state.counters["row_height"] =
        table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height;
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
