#include "prompts/AppDialogs.h"

#include "BuildConfig.h"
#include "platform/ads/AdMediation.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"
#include "prompts/OlvemarDialogViewController.h"
#include "prompts/ReviewDialogViewController.h"
#include "prompts/TavrixDialogViewController.h"
#include "services/AppAds.h"
#include "ui/ScreenClass.h"

std::shared_ptr<AppDialogs> AppDialogs::shared() {
    static const std::shared_ptr<AppDialogs> instance = std::make_shared<AppDialogs>();
    return instance;
}

AppDialogs::AppDialogs()
    : AppDialogs(NSUserDefaults::standardUserDefaults()) {
}

AppDialogs::AppDialogs(std::shared_ptr<NSUserDefaults> userDefaults)
    : userDefaults_(std::move(userDefaults)) {
}

NSDate AppDialogs::readDate(std::optional<NSDate>& field, std::string_view key) const {
    if (!field) {
        auto stored = userDefaults_->objectForKey(key);
        auto date = stored ? stored->asDate() : std::nullopt;
        field = date.value_or(NSDate::distantPast());
    }
    return *field;
}

void AppDialogs::writeDate(std::optional<NSDate>& field, std::string_view key, NSDate date) {
    field = date;
    userDefaults_->setObject(PropertyList::date(date), key);
}

NSDate AppDialogs::reviewDate() const {
    return readDate(reviewDate_, reviewDateKey);
}

void AppDialogs::setReviewDate(NSDate date) {
    writeDate(reviewDate_, reviewDateKey, date);
}

NSDate AppDialogs::tavrixDate() const {
    return readDate(tavrixDate_, tavrixDateKey);
}

void AppDialogs::setTavrixDate(NSDate date) {
    writeDate(tavrixDate_, tavrixDateKey, date);
}

NSDate AppDialogs::olvemarDate() const {
    return readDate(olvemarDate_, olvemarDateKey);
}

void AppDialogs::setOlvemarDate(NSDate date) {
    writeDate(olvemarDate_, olvemarDateKey, date);
}

void AppDialogs::didShowViewController(UINavigationController& navigationController,
                                       UIViewController& viewController, bool) {
    // Class tests compare exact classes, as each screen reports its own.
    auto coordinator = navigationController.transitionCoordinator();
    auto leaving = coordinator
                       ? coordinator->viewControllerForKey(UITransitionContextFromViewControllerKey)
                       : nullptr;
    if (leaving) {
        if (screenClassOf(leaving.get()) == ScreenClass::results &&
            screenClassOf(&viewController) == ScreenClass::practice) {
            if (ReviewDialogViewController::showIfNeeded() ||
                TavrixDialogViewController::showIfNeeded() ||
                OlvemarDialogViewController::showIfNeeded()) {
                return;
            }
        }
        if (directBaseScreenClassOf(leaving.get()) == ScreenClass::quiz) {
            AppAds::shared()->showInterstitialIfNeeded();
        }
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
