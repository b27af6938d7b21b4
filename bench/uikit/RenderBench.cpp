// Drawing a phone-sized screen: 30 wrapped labels of Cyrillic text, 20 rounded views and 4 SVG
// pictures, 390 x 844 points at scale 2.
#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSBundle.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/TextLayoutCache.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const char* const kTexts[] = {
    "Знак запрещает движение всех транспортных средств",
    "Водитель обязан остановиться перед стоп-линией",
    "Обгон запрещён на всём протяжении участка дороги",
    "Место стоянки для легковых автомобилей и мотоциклов",
    "Пешеходный переход: уступите дорогу пешеходам",
    "Главная дорога заканчивается за перекрёстком",
};

struct Screen {
    std::shared_ptr<UIView> root;
    std::shared_ptr<UILabel> firstLabel;
};

Screen makeScreen() {
    Screen screen;
    screen.root = std::make_shared<UIView>(CGRect{{0, 0}, {390, 844}});
    screen.root->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    for (int i = 0; i < 20; ++i) {
        auto tile = std::make_shared<UIView>(
            CGRect{{16.0 + (i % 2) * 183, 16.0 + (i / 2) * 82}, {175, 74}});
        tile->setBackgroundColor(i % 3 ? UIColor::secondarySystemBackgroundColor()
                                       : UIColor::systemBlueColor());
        tile->layer().setCornerRadius(12);
        tile->layer().setCornerCurve(kCACornerCurveContinuous);
        screen.root->addSubview(tile);
    }
    for (int i = 0; i < 30; ++i) {
        auto label = std::make_shared<UILabel>();
        label->setNumberOfLines(0);
        label->setFont(
            UIFont::systemFontOfSize(15, i % 4 ? UIFontWeightRegular : UIFontWeightSemibold));
        label->setText(std::string(kTexts[i % 6]) + " " + std::to_string(i + 1));
        CGFloat x = 24 + (i % 2) * 183;
        CGSize size = label->intrinsicContentSizeForWidth(160);
        label->setFrame({{x, 20.0 + (i / 2) * 54}, {160, size.height}});
        screen.root->addSubview(label);
        if (!screen.firstLabel) {
            screen.firstLabel = label;
        }
    }
    const char* signs[] = {"1.1", "2.1", "3.1", "3.24"};
    for (int i = 0; i < 4; ++i) {
        // Loaded from the file each time so that no raster survives from an earlier screen.
        auto path =
            NSBundle::mainBundle().resourcePath() / "Assets" / (std::string(signs[i]) + ".svg");
        auto image = UIImage::imageWithContentsOfFile(path);
        if (!image) {
            fatalError("missing sign picture " + path.string());
        }
        auto imageView = std::make_shared<UIImageView>(image);
        imageView->setContentMode(UIViewContentMode::scaleAspectFit);
        imageView->setFrame({{16.0 + i * 92, 740}, {80, 80}});
        screen.root->addSubview(imageView);
    }
    return screen;
}

// A screen drawn for the first time: fresh views, no laid-out text, no rasters.
void BM_RenderFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TextLayoutCache::shared().clear();
        Screen screen = makeScreen();
        TextLayoutCache::shared().clear(); // measuring above must not help the drawing
        Renderer renderer;
        state.ResumeTiming();
        benchmark::DoNotOptimize(renderer.render(*screen.root, 2));
    }
}
BENCHMARK(BM_RenderFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The frame of a screen whose labels were measured by the layout pass before it is drawn.
void BM_RenderFirstFrameAfterLayout(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TextLayoutCache::shared().clear();
        Screen screen = makeScreen();
        Renderer renderer;
        state.ResumeTiming();
        benchmark::DoNotOptimize(renderer.render(*screen.root, 2));
    }
}
BENCHMARK(BM_RenderFirstFrameAfterLayout)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Nothing changed since the last frame.
void BM_RenderUnchanged(benchmark::State& state) {
    Screen screen = makeScreen();
    Renderer renderer;
    renderer.render(*screen.root, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.render(*screen.root, 2));
    }
}
BENCHMARK(BM_RenderUnchanged)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// One label's text changes: the whole frame is drawn again, from warm caches.
void BM_RenderAfterOneChange(benchmark::State& state) {
    Screen screen = makeScreen();
    Renderer renderer;
    renderer.render(*screen.root, 2);
    int i = 0;
    for (auto _ : state) {
        screen.firstLabel->setText(i++ % 2 ? kTexts[0] : kTexts[1]);
        benchmark::DoNotOptimize(renderer.render(*screen.root, 2));
    }
}
BENCHMARK(BM_RenderAfterOneChange)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
