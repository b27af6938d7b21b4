#include "support/GoldenImage.h"

#include "platform/render/RenderToPNG.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

class GoldenRenderTest : public testing::Test {
protected:
    // Renders at scale 2, checks the golden picture and returns the rendered surface.
    cairo_surface_t* renderAndCompare(UIView& view, const std::string& name) {
        std::filesystem::path png = directory_ / (name + ".png");
        Result<> result = renderToPNG(view, 2, png);
        EXPECT_TRUE(result.ok()) << result.message();
        EXPECT_TRUE(
            matchesGolden(png, std::filesystem::path(__FILE__).parent_path() / "golden", name));
        surface_ = cairo_image_surface_create_from_png(png.c_str());
        return surface_;
    }
    void TearDown() override {
        if (surface_) {
            cairo_surface_destroy(surface_);
        }
    }

    TemporaryDirectory directory_;
    cairo_surface_t* surface_ = nullptr;
};

} // namespace

TEST_F(GoldenRenderTest, RedRoundedRectWithTransparentCorners) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {64, 44}});
    auto rect = std::make_shared<UIView>(CGRect{{2, 2}, {60, 40}});
    rect->setBackgroundColor(UIColor::colorWithRed(1, 0, 0));
    rect->layer().setCornerRadius(12);
    rect->layer().setCornerCurve(kCACornerCurveContinuous);
    root->addSubview(rect);

    cairo_surface_t* surface = renderAndCompare(*root, "rounded_rect");
    ASSERT_EQ(cairo_image_surface_get_width(surface), 128);
    EXPECT_EQ(pixelAt(surface, 5, 5).a, 0);    // inside the frame, outside the corner
    EXPECT_EQ(pixelAt(surface, 122, 82).a, 0); // the opposite corner
    Pixel centre = pixelAt(surface, 64, 44);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(pixelAt(surface, 64, 5).a, 255); // the straight top edge is not rounded
}

TEST_F(GoldenRenderTest, WrappedCyrillicText) {
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setText("Движение без остановки запрещено. Водитель обязан остановиться перед "
                   "стоп-линией.");
    label->setFont(UIFont::systemFontOfSize(15));
    label->setBackgroundColor(UIColor::whiteColor());
    CGSize size = label->intrinsicContentSizeForWidth(140);
    label->setFrame({{0, 0}, {140, size.height}});
    EXPECT_GE(size.height, 4 * UIFont::systemFontOfSize(15).lineHeight() - 1);

    renderAndCompare(*label, "wrapped_cyrillic");
}

TEST_F(GoldenRenderTest, TintedTemplateImage) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {32, 32}});
    root->setBackgroundColor(UIColor::whiteColor());
    auto imageView = std::make_shared<UIImageView>(UIImage::systemImageNamed("bookmark.fill"));
    ASSERT_NE(imageView->image(), nullptr);
    imageView->setFrame({{4, 4}, {24, 24}});
    imageView->setContentMode(UIViewContentMode::scaleAspectFit);
    imageView->setTintColor(UIColor::colorWithRed(0, 0.6, 0.2));
    root->addSubview(imageView);

    cairo_surface_t* surface = renderAndCompare(*root, "tinted_template");
    // Every inked pixel is the tint, over white: no trace of the symbol's own colour.
    int tinted = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Pixel p = pixelAt(surface, x, y);
            EXPECT_GE(p.g, p.r) << x << "," << y;
            if (p.r < 40 && p.g > 130 && p.g < 170) {
                ++tinted;
            }
        }
    }
    EXPECT_GT(tinted, 200);
}
