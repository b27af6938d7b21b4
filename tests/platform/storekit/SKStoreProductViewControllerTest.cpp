#include "platform/storekit/SKStoreProductViewController.h"

#include "platform/backend/TestDriver.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIPress.h"
#include "platform/uikit/UIViewController.h"
#include "support/FakeURLOpener.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The item ids of the local store pages in resources/Store.
constexpr const char* knownId = "1000000001";
constexpr const char* otherKnownId = "1000000002";

class CountingDelegate final : public SKStoreProductViewControllerDelegate {
public:
    void productViewControllerDidFinish(SKStoreProductViewController& controller) override {
        ++finishes;
        // The sheet has left the screen by now: its presenter may present again.
        presenterFree = !controller.presentingViewController();
    }
    int finishes = 0;
    bool presenterFree = false;
};

std::map<std::string, std::string> parametersFor(std::string id) {
    return {{std::string(SKStoreProductParameterITunesItemIdentifier), std::move(id)},
            {std::string(SKStoreProductParameterProviderToken), "100000"},
            {std::string(SKStoreProductParameterCampaignToken), "campaign"}};
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class SKStoreProductViewControllerTest : public testing::Test {
protected:
    void SetUp() override {
        URLOpener::setShared(opener);
        driver.start(presenter);
        driver.settle();
        sheet->setDelegate(delegate);
    }
    void TearDown() override {
        presenter->dismissViewControllerAnimated(false);
        driver.settle();
        SKStoreProductViewController::waitForBackgroundLoads();
        URLOpener::setShared(nullptr);
    }

    // Lets the background read finish and its result reach the main thread.
    void finishLoading() {
        SKStoreProductViewController::waitForBackgroundLoads();
        driver.settle();
    }
    void present() {
        presenter->presentViewController(sheet, true);
        driver.settle();
    }

    TestDriver driver;
    std::shared_ptr<FakeURLOpener> opener = std::make_shared<FakeURLOpener>();
    std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
    std::shared_ptr<SKStoreProductViewController> sheet =
        std::make_shared<SKStoreProductViewController>();
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

TEST_F(SKStoreProductViewControllerTest, ShowsProgressThenThePageAndReportsTheLoad) {
    present();
    EXPECT_TRUE(driver.viewWithIdentifier("storeActivityIndicator"));
    EXPECT_TRUE(driver.viewWithText("Загрузка…"));

    std::optional<bool> loaded;
    sheet->loadProductWithParameters(parametersFor(knownId), [&](bool ok) { loaded = ok; });
    // The page is read off the main thread and arrives through the main queue, never at once.
    EXPECT_EQ(sheet->state(), SKStoreProductViewController::State::loading);
    EXPECT_FALSE(loaded);
    finishLoading();
    ASSERT_EQ(loaded, true);
    EXPECT_EQ(sheet->state(), SKStoreProductViewController::State::loaded);
    auto texts = driver.visibleTexts();
    EXPECT_TRUE(contains(texts, "Olvemar: справочник ПДД"));
    EXPECT_TRUE(contains(texts, "Правила дорожного движения"));
    EXPECT_TRUE(contains(texts, "Загрузить"));
    EXPECT_TRUE(contains(texts, "Готово"));
    EXPECT_FALSE(driver.viewWithIdentifier("storeActivityIndicator"));
    EXPECT_EQ(sheet->modalPresentationStyle(), UIModalPresentationStyle::pageSheet);
}

TEST_F(SKStoreProductViewControllerTest, UnknownOrUnsafeIdsShowThatThePageCouldNotLoad) {
    for (std::string id : {"999999999", "", "../1000000001", "1000000001.xml"}) {
        SCOPED_TRACE(id);
        std::optional<bool> loaded;
        sheet->loadProductWithParameters(parametersFor(id), [&](bool ok) { loaded = ok; });
        finishLoading();
        EXPECT_EQ(loaded, false);
        EXPECT_EQ(sheet->state(), SKStoreProductViewController::State::failed);
    }
    present();
    EXPECT_TRUE(driver.viewWithText("Не удалось загрузить страницу"));
    EXPECT_FALSE(driver.viewWithText("Загрузить"));
}

TEST_F(SKStoreProductViewControllerTest, ADamagedOrIncompletePageIsNotShown) {
    TemporaryDirectory resources;
    std::filesystem::create_directories(resources / "Store");
    std::ofstream(resources / "Store" / "1.xml") << "<product><name>Обрыв";
    std::ofstream(resources / "Store" / "2.xml") << "<product><name>Без ссылки</name></product>";
    std::ofstream(resources / "Store" / "3.xml")
        << "<product><name>Целая</name><icon>missing.svg</icon><link>appstream://x</link>"
           "</product>";
    ScopedEnvironment environment;
    environment.set("VORED_RESOURCE_DIR", resources.path().string());

    for (auto [id, expected] :
         std::vector<std::pair<std::string, bool>>{{"1", false}, {"2", false}, {"3", true}}) {
        SCOPED_TRACE(id);
        std::optional<bool> loaded;
        sheet->loadProductWithParameters(parametersFor(id), [&](bool ok) { loaded = ok; });
        finishLoading();
        EXPECT_EQ(loaded, expected);
    }
}

TEST_F(SKStoreProductViewControllerTest, ALaterLoadReplacesAnUnfinishedOne) {
    std::vector<std::pair<int, bool>> calls;
    sheet->loadProductWithParameters(parametersFor(knownId), [&](bool ok) {
        calls.push_back({1, ok});
    });
    sheet->loadProductWithParameters(parametersFor(otherKnownId), [&](bool ok) {
        calls.push_back({2, ok});
    });
    finishLoading();
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    present();
    EXPECT_TRUE(driver.viewWithText("Tavrix: билеты ПДД"));
}

TEST_F(SKStoreProductViewControllerTest, DoneEscapeAndSwipeCloseTheSheetAndTellTheDelegateOnce) {
    sheet->loadProductWithParameters(parametersFor(knownId));
    finishLoading();

    present();
    ASSERT_TRUE(driver.tapText("Готово"));
    driver.settle();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(delegate->finishes, 1);
    EXPECT_TRUE(delegate->presenterFree);

    // Shown again, it already has its page; Escape closes it.
    present();
    EXPECT_TRUE(driver.viewWithText("Olvemar: справочник ПДД"));
    EXPECT_TRUE(driver.pressKey(UIKeyInputEscape));
    EXPECT_FALSE(driver.pressKey(UIKeyInputEscape)); // dismissing: a second press does nothing
    driver.settle();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(delegate->finishes, 2);

    // A swipe down from the top of the card.
    present();
    CGRect card = driver.visibleFrame(*sheet->view());
    CGFloat x = card.origin.x + card.size.width / 3;
    driver.drag({x, card.origin.y + 20}, {x, card.origin.y + 20 + card.size.height * 0.6}, 0.3);
    driver.settle();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(delegate->finishes, 3);

    // Pressing Escape with nothing presented reaches no sheet.
    EXPECT_FALSE(driver.pressKey(UIKeyInputEscape));
    EXPECT_EQ(delegate->finishes, 3);
}

TEST_F(SKStoreProductViewControllerTest, GetOpensTheStoreLinkOnlyWhenTheDesktopCanOpenIt) {
    sheet->loadProductWithParameters(parametersFor(knownId));
    finishLoading();
    present();
    auto get = std::dynamic_pointer_cast<UIButton>(driver.viewWithIdentifier("storeGetButton"));
    ASSERT_TRUE(get);
    EXPECT_FALSE(get->isEnabled());
    auto texts = driver.visibleTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("центр приложений") != std::string::npos;
    }));
    driver.tap(get);
    EXPECT_TRUE(opener->openedURLs().empty());

    // A software centre appears while the sheet is closed; the next showing offers it.
    ASSERT_TRUE(driver.tapText("Готово"));
    driver.settle();
    opener->installScheme("appstream");
    present();
    EXPECT_TRUE(get->isEnabled());
    driver.tap(get);
    EXPECT_EQ(opener->openedURLs(), std::vector<std::string>{"appstream://ru.kovrel52.Olvemar"});
}

TEST_F(SKStoreProductViewControllerTest, TheSheetIsReleasedWithItsLastOwner) {
    std::weak_ptr<SKStoreProductViewController> weak = sheet;
    sheet->loadProductWithParameters(parametersFor(knownId));
    present();
    ASSERT_TRUE(driver.tapText("Готово"));
    driver.settle();
    sheet.reset();
    finishLoading(); // the result arrives for a sheet that is gone
    EXPECT_TRUE(weak.expired());
}

} // namespace
