#include "prompts/AppDialogs.h"

#include "BuildConfig.h"
#include "platform/ads/AdMediation.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"
#include "services/AppAds.h"
#include "ui/ScreenClass.h"

std::shared_ptr<AppDialogs> AppDialogs::shared() {
    static const std::shared_ptr<AppDialogs> instance = std::make_shared<AppDialogs>();
    return instance;
}

void AppDialogs::didShowViewController(UINavigationController& navigationController,
                                       UIViewController& viewController, bool) {
    auto coordinator = navigationController.transitionCoordinator();
    auto leaving = coordinator
                       ? coordinator->viewControllerForKey(UITransitionContextFromViewControllerKey)
                       : nullptr;
    if (leaving) {
        return;
    }
    if (screenClassOf(&viewController) == ScreenClass::mainMenu) {
        auto self = shared_from_this();
        DispatchQueue::main().asyncAfter(DispatchTime::now() + adsActivationDelay,
                                         [self] { self->activateAds(); });
    }
}

void AppDialogs::activateAds() {
    AdMediation::setAutocache(true, AdType::interstitial);
    AdMediation::setInterstitialDelegate(AppAds::shared());
    AdMediation::initialize(vored::config::adsAppKey, AdType::interstitial);
}
