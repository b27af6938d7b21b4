// Solving a self-sizing cell: six views and fifteen constraints, as a table asks for each row
// height.

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Reports a fixed intrinsic size, used for the icon, chevron and badge.
class Content : public UIView {
public:
    explicit Content(CGSize size)
        : size_(size) {}
    CGSize intrinsicContentSize() const override { return size_; }

private:
    CGSize size_;
};

// Stands in for wrapped text: a fixed area, so narrower means taller.
class Wrapping : public UIView {
public:
    explicit Wrapping(CGFloat area)
        : area_(area) {}
    // Unconstrained, the text takes one line: area 4000 gives 200 × 20.
    CGSize intrinsicContentSize() const override { return {area_ / 20, 20}; }
    CGSize intrinsicContentSizeForWidth(CGFloat width) const override {
        // Rounded up to whole 20-point lines: area 4000 at width 150 gives 200 / 150 = 1.33, so 2
        // lines and 40 high. The max keeps a zero width from dividing by zero.
        return {width, 20 * std::ceil(area_ / 20 / std::max<CGFloat>(width, 1))};
    }

private:
    CGFloat area_;
};

struct Cell {
    // Starts at 375 × 44; the fitted height comes from fit.
    std::shared_ptr<UIView> content = std::make_shared<UIView>(CGRectMake(0, 0, 375, 44));

    explicit Cell(bool realLabels) {
        std::shared_ptr<UIView> title, subtitle;
        // 1 builds real multi-line labels with long text, so text measuring joins the solve; 0
        // builds Wrapping views with plain arithmetic sizes.
        if (realLabels) {
            auto t = std::make_shared<UILabel>();
            t->setNumberOfLines(0);
            t->setText("Обгон запрещён на перекрёстках и на пешеходных переходах, а также на "
                       "железнодорожных переездах и ближе чем за 100 метров перед ними");
            auto s = std::make_shared<UILabel>();
            s->setNumberOfLines(0);
            s->setText("Раздел 11. Обгон, опережение, встречный разъезд");
            title = t;
            subtitle = s;
        } else {
            title = std::make_shared<Wrapping>(4000);
            subtitle = std::make_shared<Wrapping>(1500);
        }
        auto icon = std::make_shared<Content>(CGSizeMake(40, 40));
        auto chevron = std::make_shared<Content>(CGSizeMake(8, 13));
        auto badge = std::make_shared<Content>(CGSizeMake(16, 16));
        for (std::shared_ptr<UIView> view : std::initializer_list<std::shared_ptr<UIView>>{
                 icon, title, subtitle, chevron, badge}) {
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            content->addSubview(view);
        }
        auto& m = content->layoutMarginsGuide();
        // Height is set by the vertical chain: margin top, then title, a gap of 4, subtitle, then
        // margin bottom. The icon and chevron are only centred and do not set it.
        NSLayoutConstraint::activateConstraints({
            icon->leadingAnchor().constraintEqualToAnchor(m.leadingAnchor()),
            icon->centerYAnchor().constraintEqualToAnchor(content->centerYAnchor()),
            icon->widthAnchor().constraintEqualToConstant(40),
            icon->heightAnchor().constraintEqualToAnchor(icon->widthAnchor()),
            title->leadingAnchor().constraintEqualToAnchor(icon->trailingAnchor(), 12),
            title->topAnchor().constraintEqualToAnchor(m.topAnchor()),
            title->trailingAnchor().constraintEqualToAnchor(chevron->leadingAnchor(), -8),
            subtitle->leadingAnchor().constraintEqualToAnchor(title->leadingAnchor()),
            subtitle->topAnchor().constraintEqualToAnchor(title->bottomAnchor(), 4),
            subtitle->trailingAnchor().constraintEqualToAnchor(title->trailingAnchor()),
            subtitle->bottomAnchor().constraintEqualToAnchor(m.bottomAnchor()),
            chevron->trailingAnchor().constraintEqualToAnchor(m.trailingAnchor()),
            chevron->centerYAnchor().constraintEqualToAnchor(content->centerYAnchor()),
            badge->centerXAnchor().constraintEqualToAnchor(icon->trailingAnchor()),
            badge->centerYAnchor().constraintEqualToAnchor(icon->topAnchor()),
        });
    }

    CGSize fit(CGFloat width) {
        // Width is required, while height is held only at fitting priority, so the solver settles
        // on the height the content chain demands.
        return content->systemLayoutSizeFittingSize(CGSizeMake(width, 0), UILayoutPriorityRequired,
                                                    UILayoutPriorityFittingSizeLevel);
    }
};

// A fresh cell each time: every constraint goes into a new solver. Cells are built in batches
// outside the timing.
void BM_SelfSizingCellFirstSolve(benchmark::State& state) {
    std::vector<std::unique_ptr<Cell>> batch;
    std::size_t next = 0;
    for (auto _ : state) {
        // Cells are built 256 at a time with timing paused, so each timed fit is that cell's first
        // solve.
        if (next == batch.size()) {
            state.PauseTiming();
            batch.clear();
            for (int i = 0; i < 256; ++i) {
                batch.push_back(std::make_unique<Cell>(state.range(0) != 0));
            }
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(batch[next++]->fit(375));
    }
}
// Run once with Wrapping views (0) and once with labels (1).
BENCHMARK(BM_SelfSizingCellFirstSolve)->Arg(0)->Arg(1)->ArgName("labels");

// A cell asked again at another width (a reused cell, a rotated table): the solver updates.
void BM_SelfSizingCellNewWidth(benchmark::State& state) {
    Cell cell(state.range(0) != 0);
    CGFloat widths[2] = {320, 375};
    int i = 0;
    for (auto _ : state) {
        // i++ & 1 alternates 0 and 1, so every call changes the width between 320 and 375.
        benchmark::DoNotOptimize(cell.fit(widths[i++ & 1]));
    }
}
BENCHMARK(BM_SelfSizingCellNewWidth)->Arg(0)->Arg(1)->ArgName("labels");

} // namespace
