#include "prompts/AppDialogs.h"

#include "platform/ads/AdMediation.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"
#include "ui/ScreenClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class MenuScreen final : public UIViewController, public ClassifiedScreen {
public:
    ScreenClass screenClass() const override { return ScreenClass::mainMenu; }
    std::optional<ScreenClass> directBaseScreenClass() const override { return std::nullopt; }
};

class AppDialogsAdsStartTest : public testing::Test {
protected:
    void SetUp() override { AdMediation::resetForTesting(); }
    void TearDown() override { AdMediation::resetForTesting(); }

    TestDriver driver;
};

TEST_F(AppDialogsAdsStartTest, TheMenuShownWithoutATransitionStartsTheAdServiceLater) {
    auto navigation = std::make_shared<UINavigationController>(std::make_shared<MenuScreen>());
    navigation->setDelegate(AppDialogs::shared());
    driver.start(navigation);
    driver.advance(0.29);
    EXPECT_FALSE(AdMediation::isInitialized());
    driver.advance(0.02);
    EXPECT_TRUE(AdMediation::isInitialized());
    EXPECT_TRUE(AdMediation::isAutocacheEnabled(AdType::interstitial));
}

TEST_F(AppDialogsAdsStartTest, GoingBackToTheMenuOrShowingAnotherScreenStartsNothing) {
    // A root that is not the menu.
    auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    navigation->setDelegate(AppDialogs::shared());
    driver.start(navigation);
    driver.settle();
    EXPECT_FALSE(AdMediation::isInitialized());

    // The menu arriving by a transition names a screen being left.
    navigation->pushViewController(std::make_shared<MenuScreen>(), true);
    driver.settle();
    navigation->pushViewController(std::make_shared<UIViewController>(), true);
    driver.settle();
    navigation->popViewControllerAnimated(true);
    driver.settle();
    EXPECT_FALSE(AdMediation::isInitialized());
}

} // namespace
