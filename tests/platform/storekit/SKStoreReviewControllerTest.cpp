#include "platform/storekit/SKStoreReviewController.h"

#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindowScene.h"
#include "support/FakeURLOpener.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double day = 24 * 60 * 60;
const std::string reviewLink = "appstream://ru.kovrel52.Vored";

class SKStoreReviewControllerTest : public testing::Test {
protected:
    void SetUp() override {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(
            SKStoreReviewController::requestDatesKey);
        URLOpener::setShared(opener);
    }
    void TearDown() override { URLOpener::setShared(nullptr); }

    std::size_t opened() const { return opener->openedURLs().size(); }

    VirtualTime time;
    std::shared_ptr<FakeURLOpener> opener = std::make_shared<FakeURLOpener>();
    std::shared_ptr<UIWindowScene> scene = std::make_shared<UIWindowScene>(UIScreen::mainScreen());
};

TEST_F(SKStoreReviewControllerTest, OpensTheSoftwareCentreAtMostThreeTimesInAYear) {
    opener->installScheme("appstream");
    // Day 0, 100 and 200 open the page; day 300 is a fourth request inside 365 days.
    for (int request = 0; request < 4; ++request) {
        SKStoreReviewController::requestReviewInScene(scene);
        time.advance(100 * day);
    }
    EXPECT_EQ(opened(), 3u);
    EXPECT_EQ(opener->openedURLs().front(), reviewLink);

    // Day 400: the request of day 0 has left the year, so one more is allowed, and only one.
    time.advance(day);
    SKStoreReviewController::requestReviewInScene(scene);
    SKStoreReviewController::requestReviewInScene(scene);
    EXPECT_EQ(opened(), 4u);
}

TEST_F(SKStoreReviewControllerTest, DoesNothingWithoutAHandlerOrAScene) {
    SKStoreReviewController::requestReviewInScene(scene);
    opener->installScheme("appstream");
    SKStoreReviewController::requestReviewInScene(nullptr);
    EXPECT_EQ(opened(), 0u);
    // Neither counted against the limit.
    for (int request = 0; request < 3; ++request) {
        SKStoreReviewController::requestReviewInScene(scene);
    }
    EXPECT_EQ(opened(), 3u);
}

TEST_F(SKStoreReviewControllerTest, ARecordOfAnotherTypeCountsAsNoRequests) {
    opener->installScheme("appstream");
    NSUserDefaults::standardUserDefaults()->setObject(PropertyList::string("junk"),
                                                      SKStoreReviewController::requestDatesKey);
    SKStoreReviewController::requestReviewInScene(scene);
    EXPECT_EQ(opened(), 1u);
}

} // namespace
