#include "support/GoldenImage.h"

#include "platform/render/RenderToPNG.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UILabel.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>

namespace {

std::shared_ptr<UIView> makeView(CGRect frame, std::optional<UIColor> color = std::nullopt) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(color);
    return view;
}

const UIColor kRed = UIColor::colorWithRed(1, 0, 0);
const UIColor kBlue = UIColor::colorWithRed(0, 0, 1);

} // namespace

TEST(RendererTest, ReusesTheLastFrameOnlyWhileNothingChanged) {
    auto root = makeView({{0, 0}, {100, 60}}, UIColor::systemBackgroundColor());
    auto box = makeView({{10, 10}, {20, 20}}, kRed);
    auto label = std::make_shared<UILabel>(CGRect{{40, 10}, {60, 20}});
    label->setText("Знак");
    root->addSubview(box);
    root->addSubview(label);

    Renderer renderer;
    renderer.render(*root, 2);
    EXPECT_FALSE(renderer.reusedLastFrame());
    renderer.render(*root, 2);
    EXPECT_TRUE(renderer.reusedLastFrame());

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"text", [&] { label->setText("Знаки"); }},
        {"background", [&] { box->setBackgroundColor(kBlue); }},
        {"frame",
         [&] {
             box->setFrame({{12, 10}, {20, 20}});
         }},
        {"alpha", [&] { box->setAlpha(0.5); }},
        {"hidden", [&] { box->setHidden(true); }},
        {"corner", [&] { root->layer().setCornerRadius(4); }},
        {"subview",
         [&] {
             root->addSubview(makeView({{0, 0}, {5, 5}}, kRed));
         }},
        {"scale", [] {}},
    };
    CGFloat scale = 2;
    for (const auto& [what, change] : changes) {
        change();
        if (std::string(what) == "scale") {
            scale = 3;
        }
        renderer.render(*root, scale);
        EXPECT_FALSE(renderer.reusedLastFrame()) << what;
        renderer.render(*root, scale);
        EXPECT_TRUE(renderer.reusedLastFrame()) << what;
    }
}

TEST(RendererTest, AppearanceResolvesSystemColors) {
    auto root = makeView({{0, 0}, {10, 10}}, UIColor::systemBackgroundColor());
    Renderer renderer;
    EXPECT_EQ(pixelAt(renderer.render(*root, 1), 5, 5).r, 255);
    UITraitCollection dark;
    dark.userInterfaceStyle = UIUserInterfaceStyle::dark;
    root->setTraitCollection(dark);
    Pixel p = pixelAt(renderer.render(*root, 1), 5, 5);
    EXPECT_FALSE(renderer.reusedLastFrame());
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.a, 255);
}

TEST(RendererTest, HiddenViewsAndTheirSubviewsAreSkipped) {
    auto root = makeView({{0, 0}, {20, 20}});
    auto hidden = makeView({{0, 0}, {20, 20}}, kRed);
    hidden->addSubview(makeView({{0, 0}, {10, 10}}, kBlue));
    hidden->setHidden(true);
    root->addSubview(hidden);
    Renderer renderer;
    cairo_surface_t* surface = renderer.render(*root, 1);
    EXPECT_EQ(pixelAt(surface, 5, 5).a, 0);
    EXPECT_EQ(pixelAt(surface, 15, 15).a, 0);
}

TEST(RendererTest, TranslucentViewsFadeAsOneLayer) {
    auto root = makeView({{0, 0}, {40, 20}});
    auto group = makeView({{0, 0}, {40, 20}});
    group->setAlpha(0.5);
    group->addSubview(makeView({{0, 0}, {30, 20}}, kRed));
    group->addSubview(makeView({{10, 0}, {30, 20}}, kBlue));
    root->addSubview(group);
    auto lone = makeView({{0, 0}, {5, 5}}, kRed);
    lone->setAlpha(0.5);
    root->addSubview(lone);

    Renderer renderer;
    cairo_surface_t* surface = renderer.render(*root, 1);
    // Where the two overlap, only the top one shows, at half strength: no red through it.
    Pixel overlap = pixelAt(surface, 20, 10);
    EXPECT_NEAR(overlap.a, 128, 2);
    EXPECT_EQ(overlap.r, 0);
    EXPECT_EQ(overlap.b, 255);
    EXPECT_NEAR(pixelAt(surface, 2, 10).a, 128, 2);
    // A lone background takes the alpha directly (over the faded group's red).
    Pixel loneCorner = pixelAt(surface, 2, 2);
    EXPECT_NEAR(loneCorner.a, 191, 2);
    EXPECT_EQ(loneCorner.r, 255);
}

TEST(RendererTest, TransformsApplyAboutTheCentre) {
    auto root = makeView({{0, 0}, {100, 100}});
    auto box = makeView({{30, 30}, {40, 40}}, kRed);
    box->setTransform({0.5, 0, 0, 0.5, 0, 0});
    root->addSubview(box);
    Renderer renderer;
    cairo_surface_t* surface = renderer.render(*root, 1);
    EXPECT_EQ(pixelAt(surface, 35, 50).a, 0);
    EXPECT_EQ(pixelAt(surface, 45, 50).a, 255);
    EXPECT_EQ(pixelAt(surface, 55, 55).a, 255);
    EXPECT_EQ(pixelAt(surface, 65, 50).a, 0);
}

TEST(RendererTest, RoundedClipAndBorderOnTop) {
    auto root = makeView({{0, 0}, {100, 40}});
    auto clipped = makeView({{0, 0}, {40, 40}});
    clipped->layer().setCornerRadius(20);
    clipped->setClipsToBounds(true);
    clipped->addSubview(makeView({{0, 0}, {40, 40}}, kRed));
    auto unclipped = makeView({{50, 0}, {40, 40}});
    unclipped->layer().setCornerRadius(20);
    unclipped->layer().setBorderWidth(4);
    unclipped->layer().setBorderColor(kBlue);
    unclipped->addSubview(makeView({{0, 0}, {40, 40}}, kRed));
    root->addSubview(clipped);
    root->addSubview(unclipped);

    Renderer renderer;
    cairo_surface_t* surface = renderer.render(*root, 1);
    EXPECT_EQ(pixelAt(surface, 1, 1).a, 0); // clipped away at the corner
    EXPECT_EQ(pixelAt(surface, 20, 20).r, 255);
    EXPECT_EQ(pixelAt(surface, 51, 1).r, 255); // not clipped: the subview's corner shows
    Pixel border = pixelAt(surface, 51, 20);   // the border is drawn over the subview
    EXPECT_EQ(border.b, 255);
    EXPECT_EQ(border.r, 0);
}

TEST(RendererTest, DebugOutlinesFrameEveryView) {
    auto root = makeView({{0, 0}, {40, 40}});
    root->addSubview(makeView({{10, 10}, {20, 20}}));
    Renderer renderer;
    EXPECT_EQ(pixelAt(renderer.render(*root, 1), 10, 20).a, 0);
    ScopedEnvironment environment;
    environment.set("VORED_DEBUG_OUTLINES", "1");
    cairo_surface_t* surface = renderer.render(*root, 1);
    EXPECT_FALSE(renderer.reusedLastFrame());
    EXPECT_GT(pixelAt(surface, 10, 20).a, 150);
    EXPECT_EQ(pixelAt(surface, 20, 20).a, 0);
}

TEST(RendererTest, RenderToPNGReportsWhatItCannotWrite) {
    TemporaryDirectory directory;
    std::ofstream(directory / "file") << "x";
    auto view = makeView({{0, 0}, {10, 10}}, kRed);
    Result<> bad = renderToPNG(*view, 1, directory / "file" / "inside.png");
    EXPECT_FALSE(bad.ok());
    Result<> good = renderToPNG(*view, 3, directory / "view.png");
    ASSERT_TRUE(good.ok()) << good.message();
    cairo_surface_t* surface =
        cairo_image_surface_create_from_png((directory / "view.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(surface), 30);
    EXPECT_EQ(pixelAt(surface, 15, 15).r, 255);
    cairo_surface_destroy(surface);
}
