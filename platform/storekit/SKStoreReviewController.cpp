#include "platform/storekit/SKStoreReviewController.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/URLOpener.h"
#include "platform/storekit/StoreProductPage.h"

#include <vector>

void SKStoreReviewController::requestReviewInScene(const std::shared_ptr<UIWindowScene>& scene) {
    if (!scene) {
        return;
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    const NSDate now = NSDate::now();
    // Only the requests inside the window count; older ones (and anything unreadable) drop out.
    PropertyList::Array recent;
    if (auto stored = defaults->objectForKey(requestDatesKey)) {
        if (const auto* dates = stored->arrayValue()) {
            for (const auto& entry : *dates) {
                auto date = entry.asDate();
                if (date && now.timeIntervalSinceDate(*date) < window &&
                    now.timeIntervalSinceDate(*date) >= 0) {
                    recent.push_back(entry);
                }
            }
        }
    }
    if (recent.size() >= std::size_t(maximumRequests)) {
        return;
    }
    auto page = StoreProductPage::loadFile(StoreProductPage::directory() / "Application.xml",
                                           "Application");
    auto url = page ? NSURL::URLWithString(page->link) : nullptr;
    if (!url || !URLOpener::shared().canOpenURL(*url) || !URLOpener::shared().openURL(*url)) {
        return;
    }
    recent.push_back(PropertyList::date(now));
    defaults->setObject(PropertyList::array(std::move(recent)), requestDatesKey);
}
