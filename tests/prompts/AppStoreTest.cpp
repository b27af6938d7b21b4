#include "prompts/AppStore.h"

#include "BuildConfig.h"
#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIViewController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Parameters = std::map<std::string, std::string>;

class AppStoreTest : public testing::Test {
protected:
    void SetUp() override {
        driver.start(presenter);
        store->productPresentationCompletion = nullptr;
    }
    void TearDown() override {
        presenter->dismissViewControllerAnimated(false);
        driver.settle();
        SKStoreProductViewController::waitForBackgroundLoads();
        store->productPresentationCompletion = nullptr;
    }

    // Shows a sheet as the presenters do, then closes it with its "Готово".
    void presentAndClose(const std::shared_ptr<SKStoreProductViewController>& sheet) {
        presenter->presentViewController(sheet, true);
        driver.settle();
        ASSERT_TRUE(driver.tapText("Готово"));
        driver.settle();
        ASSERT_FALSE(presenter->presentedViewController());
    }

    TestDriver driver;
    std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
    std::shared_ptr<AppStore> store = AppStore::shared();
};

TEST_F(AppStoreTest, LoadsBothPagesWithTheirThreeParameters) {
    EXPECT_EQ(AppStore::shared(), store);
    auto olvemar = store->olvemarProductViewController;
    auto tavrix = store->tavrixProductViewController;
    store->loadProductPages();
    EXPECT_EQ(store->olvemarProductViewController, olvemar); // never replaced
    EXPECT_EQ(olvemar->parameters(), (Parameters{{"id", vored::config::olvemarStoreItemId},
                                                 {"pt", vored::config::storeProviderToken},
                                                 {"ct", "fromMirovel.toOlvemar"}}));
    EXPECT_EQ(tavrix->parameters(), (Parameters{{"id", vored::config::tavrixStoreItemId},
                                                {"pt", vored::config::storeProviderToken},
                                                {"ct", "fromMirovel.toTavrix"}}));
    EXPECT_EQ(olvemar->delegate().lock(), store);
    EXPECT_EQ(tavrix->delegate().lock(), store);

    // The placeholder ids name the local pages: both load.
    SKStoreProductViewController::waitForBackgroundLoads();
    driver.settle();
    EXPECT_EQ(olvemar->state(), SKStoreProductViewController::State::loaded);
    EXPECT_EQ(tavrix->state(), SKStoreProductViewController::State::loaded);
}

TEST_F(AppStoreTest, ClosingASheetRunsTheCompletionTheLastPresenterLeft) {
    store->loadProductPages();
    auto sheet = store->tavrixProductViewController;

    // Never set: nothing runs.
    presentAndClose(sheet);

    int first = 0, second = 0;
    store->productPresentationCompletion = [&] { ++first; };
    presentAndClose(sheet);
    EXPECT_EQ(first, 1);

    // The closure stays set: closing again runs it again, until a presenter replaces it.
    presentAndClose(store->olvemarProductViewController);
    EXPECT_EQ(first, 2);
    store->productPresentationCompletion = [&] { ++second; };
    presentAndClose(sheet);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    // A presenter that has no follow-up clears it.
    store->productPresentationCompletion = nullptr;
    presentAndClose(store->olvemarProductViewController);
    EXPECT_EQ(second, 1);
}

TEST_F(AppStoreTest, ACompletionMayReplaceItselfWhileItRuns) {
    int runs = 0;
    store->productPresentationCompletion = [&] {
        ++runs;
        store->productPresentationCompletion = nullptr;
    };
    store->productViewControllerDidFinish(*store->olvemarProductViewController);
    store->productViewControllerDidFinish(*store->olvemarProductViewController);
    EXPECT_EQ(runs, 1);
}

} // namespace
