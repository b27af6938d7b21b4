#include "ControllerTestSupport.h"

#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindowScene.h"

#include <gtest/gtest.h>

namespace {

// Records what its view's layout and traits tell it.
class LayoutRecordingController : public UIViewController {
public:
    void viewDidLayoutSubviews() override {
        ++layouts;
        lastSize = view()->bounds().size;
    }
    void traitCollectionDidChange(const UITraitCollection* previous) override {
        changes.push_back(
            {previous ? previous->horizontalSizeClass : UIUserInterfaceSizeClass::unspecified,
             traitCollection().horizontalSizeClass});
    }

    int layouts = 0;
    CGSize lastSize;
    std::vector<std::pair<UIUserInterfaceSizeClass, UIUserInterfaceSizeClass>> changes;
};

TEST(UIWindowTest, MakeKeyAndVisibleShowsTheRootAndJoinsTheScene) {
    TestDriver driver;
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<LayoutRecordingController>();
    EXPECT_TRUE(window->isHidden());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    driver.advance(0);
    EXPECT_EQ(driver.keyWindow(), window);

    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(root->appearanceState(), UIViewController::AppearanceState::appeared);
    EXPECT_EQ(root->view()->frame(), window->bounds());
    ASSERT_TRUE(window->windowScene());
    auto windows = window->windowScene()->windows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), window), windows.end());
    EXPECT_EQ(UIWindow::windowOfView(*root->view()), window);
    EXPECT_GE(root->layouts, 1);
}

TEST(UIWindowTest, SizeClassFlipsWhenTheWindowCrossesTheRegularWidth) {
    TestDriver driver({.size = {390, 844}});
    auto root =
        std::make_shared<UINavigationController>(std::make_shared<LayoutRecordingController>());
    auto top = std::static_pointer_cast<LayoutRecordingController>(root->topViewController());
    driver.start(root);
    auto window = driver.keyWindow();
    EXPECT_EQ(top->traitCollection().horizontalSizeClass, UIUserInterfaceSizeClass::compact);
    top->changes.clear();

    struct Step {
        CGFloat width;
        UIUserInterfaceSizeClass expected;
        bool changes;
    };
    using SizeClass = UIUserInterfaceSizeClass;
    Step steps[] = {{699, SizeClass::compact, false},
                    {700, SizeClass::regular, true},
                    {1024, SizeClass::regular, false},
                    {500, SizeClass::compact, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.width);
        std::size_t before = top->changes.size();
        window->setFrame(CGRectMake(0, 0, step.width, 844));
        window->layoutIfNeeded();
        EXPECT_EQ(top->traitCollection().horizontalSizeClass, step.expected);
        EXPECT_EQ(root->traitCollection().horizontalSizeClass, step.expected);
        EXPECT_EQ(top->changes.size(), before + (step.changes ? 1 : 0));
        if (step.changes) {
            EXPECT_EQ(top->changes.back().second, step.expected);
        }
        EXPECT_EQ(top->lastSize.width, step.width);
    }
}

TEST(UIWindowTest, ReplacingTheRootMovesAppearance) {
    TestDriver driver;
    auto first = std::make_shared<LayoutRecordingController>();
    auto second = std::make_shared<LayoutRecordingController>();
    driver.start(first);
    auto window = driver.keyWindow();
    window->setRootViewController(second);
    EXPECT_EQ(first->appearanceState(), UIViewController::AppearanceState::disappeared);
    EXPECT_EQ(second->appearanceState(), UIViewController::AppearanceState::appeared);
    EXPECT_EQ(first->view()->superview(), nullptr);
}

} // namespace
