#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

TEST(UIImageTest, MissingOrUnsafeNamesGiveNoImage) {
    for (const char* name : {"NoSuchImage", "", "../Assets/1.1", "Symbols/xmark", ".1.1"}) {
        EXPECT_EQ(UIImage::imageNamed(name), nullptr) << name;
    }
    EXPECT_EQ(UIImage::systemImageNamed("no.such.symbol"), nullptr);
}

TEST(UIImageTest, CatalogueImagesAndSymbols) {
    auto sign = UIImage::imageNamed("1.1");
    ASSERT_NE(sign, nullptr);
    EXPECT_GT(sign->size().width, 0);
    EXPECT_GT(sign->size().height, 0);
    EXPECT_FALSE(sign->drawsAsTemplate());
    EXPECT_EQ(UIImage::imageNamed("1.1"), sign); // recently used images are shared

    for (const char* name : {"bookmark", "bookmark.fill", "textformat.size", "xmark",
                             "chevron.backward", "checkmark"}) {
        auto symbol = UIImage::systemImageNamed(name);
        ASSERT_NE(symbol, nullptr) << name;
        EXPECT_TRUE(symbol->drawsAsTemplate()) << name;
        EXPECT_FALSE(
            symbol->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal)->drawsAsTemplate());
    }
    auto templated = sign->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    EXPECT_TRUE(templated->drawsAsTemplate());
    EXPECT_EQ(templated->size(), sign->size());
    EXPECT_EQ(sign->renderingMode(), UIImageRenderingModeAutomatic);
}

TEST(UIImageTest, SizesComeFromTheFilesAndBadFilesGiveNoImage) {
    TemporaryDirectory resources;
    auto assets = resources / "Assets";
    std::filesystem::create_directories(assets);
    std::ofstream(assets / "Sized.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"/>)";
    std::ofstream(assets / "ViewBoxOnly.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 600"/>)";
    std::ofstream(assets / "Broken.svg") << "<svg";
    std::ofstream(assets / "Broken.png") << "not a png";
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 7);
    ASSERT_EQ(cairo_surface_write_to_png(png, (assets / "Bitmap.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(png);
    ScopedEnvironment environment;
    environment.set("VORED_RESOURCE_DIR", resources.path().string());

    auto sized = UIImage::imageNamed("Sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->size(), (CGSize{40, 30}));
    auto viewBox = UIImage::imageNamed("ViewBoxOnly");
    ASSERT_NE(viewBox, nullptr);
    EXPECT_EQ(viewBox->size(), (CGSize{800, 600}));
    auto bitmap = UIImage::imageNamed("Bitmap");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), (CGSize{12, 7}));
    // Broken.svg exists, so Broken.png is not tried: the name simply has no usable image.
    EXPECT_EQ(UIImage::imageNamed("Broken"), nullptr);
}

TEST(UIImageViewTest, IntrinsicSizeIsTheImageSize) {
    UIImageView view;
    EXPECT_EQ(view.intrinsicContentSize(),
              (CGSize{UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric}));
    auto image = UIImage::systemImageNamed("xmark");
    ASSERT_NE(image, nullptr);
    view.setImage(image);
    EXPECT_EQ(view.intrinsicContentSize(), image->size());
}

TEST(UIImageViewTest, ContentModesPlaceThePicture) {
    TemporaryDirectory resources;
    std::filesystem::create_directories(resources / "Assets");
    std::ofstream(resources / "Assets/Wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"/>)";
    ScopedEnvironment environment;
    environment.set("VORED_RESOURCE_DIR", resources.path().string());
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed("Wide"));
    ASSERT_NE(view->image(), nullptr);
    view->setFrame({{0, 0}, {100, 100}});

    struct Case {
        UIViewContentMode mode;
        CGRect expected;
    };
    const Case cases[] = {
        {UIViewContentMode::scaleToFill, {{0, 0}, {100, 100}}},
        {UIViewContentMode::scaleAspectFit, {{0, 25}, {100, 50}}},
        {UIViewContentMode::scaleAspectFill, {{-50, 0}, {200, 100}}},
        {UIViewContentMode::center, {{30, 40}, {40, 20}}},
        {UIViewContentMode::bottomRight, {{60, 80}, {40, 20}}},
    };
    for (const auto& c : cases) {
        view->setContentMode(c.mode);
        EXPECT_EQ(view->imageRect(), c.expected) << int(c.mode);
    }
}
