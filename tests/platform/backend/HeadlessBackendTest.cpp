#include "platform/backend/HeadlessBackend.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIView.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

std::uint32_t pixel(cairo_surface_t* image, int x, int y) {
    auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(HeadlessBackendTest, DrawsTheLaidOutWindowIntoMemoryAtItsScale) {
    VirtualTime time;
    HeadlessBackend backend({.size = {40, 30}, .scale = 3});
    auto root = std::make_shared<UIView>();
    auto bar = std::make_shared<UIView>();
    bar->setBackgroundColor(UIColor::colorWithRed(0, 1, 0));
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(bar);
    // Laid out by constraints: the frame exists only after the layout pass.
    bar->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor())->setActive(true);
    bar->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor())->setActive(true);
    bar->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor())->setActive(true);
    bar->heightAnchor().constraintEqualToConstant(10)->setActive(true);
    backend.host().setRootView(root);

    cairo_surface_t* image = backend.drawFrame();
    ASSERT_EQ(cairo_image_surface_get_width(image), 120);
    ASSERT_EQ(cairo_image_surface_get_height(image), 90);
    EXPECT_EQ(pixel(image, 60, 10), 0xffffffffu); // the window's light background
    EXPECT_EQ(pixel(image, 60, 80), 0xff00ff00u); // the bar along the bottom 10 points

    // Dark appearance: the same background colour resolves dark.
    backend.host().setUserInterfaceStyle(UIUserInterfaceStyle::dark);
    image = backend.drawFrame();
    EXPECT_EQ(pixel(image, 60, 10), 0xff000000u);
    EXPECT_EQ(backend.host().framesDrawn(), 2u);
}

} // namespace
