#include "prompts/AppStore.h"

#include "BuildConfig.h"

#include <map>
#include <string>

namespace {

std::map<std::string, std::string> productParameters(const char* itemIdentifier,
                                                     const char* campaignToken) {
    return {
        {std::string(SKStoreProductParameterITunesItemIdentifier), itemIdentifier},
        {std::string(SKStoreProductParameterProviderToken), vored::config::storeProviderToken},
        {std::string(SKStoreProductParameterCampaignToken), campaignToken},
    };
}

} // namespace

std::shared_ptr<AppStore> AppStore::shared() {
    static const std::shared_ptr<AppStore> instance = std::make_shared<AppStore>();
    return instance;
}

AppStore::AppStore()
    : olvemarProductViewController(std::make_shared<SKStoreProductViewController>())
    , tavrixProductViewController(std::make_shared<SKStoreProductViewController>()) {
}

void AppStore::loadProductPages() {
    olvemarProductViewController->setDelegate(weak_from_this());
    olvemarProductViewController->loadProductWithParameters(
        productParameters(vored::config::olvemarStoreItemId, "fromMirovel.toOlvemar"));
    tavrixProductViewController->setDelegate(weak_from_this());
    tavrixProductViewController->loadProductWithParameters(
        productParameters(vored::config::tavrixStoreItemId, "fromMirovel.toTavrix"));
}

void AppStore::productViewControllerDidFinish(SKStoreProductViewController&) {
    if (!productPresentationCompletion) {
        return;
    }
    // A copy: the closure may replace itself while it runs.
    auto keep = shared_from_this();
    auto completion = productPresentationCompletion;
    completion();
}
