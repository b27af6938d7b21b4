#include "services/AppAds.h"

#include "catalogue/AppStats.h"
#include "platform/ads/AdMediation.h"
#include "platform/uikit/UINavigationController.h"
#include "ui/MainNavigationHost.h"

std::shared_ptr<AppAds> AppAds::shared() {
    static const std::shared_ptr<AppAds> instance = std::make_shared<AppAds>();
    return instance;
}

void AppAds::showInterstitialIfNeeded() {
    const std::int64_t correctCount = AppStats::shared().correctCount();
    const std::int64_t needed =
        correctCount >= reducedThresholdCorrectCount ? reducedThreshold : threshold;
    if (questionsCounter < needed) {
        return;
    }
    if (!AdMediation::isReady(AdType::interstitial)) {
        return;
    }
    AdMediation::show(mainNavigationHost().rootNavigationController(), AdType::interstitial);
}

void AppAds::handleInterstitialDismissed() {
    questionsCounter = 0;
}
