#include "platform/ads/AdMediation.h"

#include "platform/ads/AdInterstitialViewController.h"
#include "platform/ads/HouseAd.h"
#include "platform/foundation/BackgroundQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct MediationState {
    bool autocache = false;
    std::weak_ptr<AdInterstitialDelegate> delegate;
    bool initialized = false;
    bool keyAccepted = false;
    AdType types = AdType::none;
    bool loading = false;
    std::shared_ptr<const HouseAd> ready;
    std::weak_ptr<AdInterstitialViewController> onScreen;
    std::size_t nextAd = 0;
    double fillDelay = AdMediation::defaultFillDelay;
    std::uint64_t generation = 0; // bumped by a reset: late results of older loads are dropped
};

MediationState& state() {
    static MediationState mediation;
    return mediation;
}

// Runs on the decoding thread: the list is read once, the pictures in turn.
std::optional<HouseAd> decodeAd(std::size_t index) {
    static std::optional<std::vector<HouseAd>> list;
    if (!list) {
        list = HouseAd::loadList();
    }
    if (list->empty()) {
        return std::nullopt;
    }
    HouseAd ad = (*list)[index % list->size()];
    if (!ad.decode()) {
        return std::nullopt;
    }
    return ad;
}

void loadNext();

void adArrived(std::optional<HouseAd> ad) {
    auto& s = state();
    s.loading = false;
    auto delegate = s.delegate.lock();
    if (!ad) {
        if (delegate) {
            delegate->interstitialDidFailToLoad();
        }
        return;
    }
    s.ready = std::make_shared<const HouseAd>(std::move(*ad));
    if (delegate) {
        delegate->interstitialDidLoad(false);
    }
}

void loadNext() {
    auto& s = state();
    if (!s.keyAccepted || !s.autocache || !containsAdType(s.types, AdType::interstitial) ||
        s.loading || s.ready) {
        return;
    }
    s.loading = true;
    std::size_t index = s.nextAd++;
    std::uint64_t generation = s.generation;
    BackgroundQueue::shared().async([index, generation] {
        auto ad = decodeAd(index);
        DispatchQueue::main().async([generation, ad = std::move(ad)]() mutable {
            if (state().generation != generation) {
                return;
            }
            double delay = state().fillDelay;
            DispatchQueue::main().asyncAfter(DispatchTime::now() + delay,
                                             [generation, ad = std::move(ad)]() mutable {
                                                 if (state().generation == generation) {
                                                     adArrived(std::move(ad));
                                                 }
                                             });
        });
    });
}

void interstitialDismissed(std::uint64_t generation) {
    auto& s = state();
    if (s.generation != generation) {
        return;
    }
    s.onScreen.reset();
    if (auto delegate = s.delegate.lock()) {
        delegate->interstitialDidDismiss();
    }
    loadNext();
}

} // namespace

void AdMediation::setAutocache(bool autocache, AdType types) {
    if (!containsAdType(types, AdType::interstitial)) {
        return;
    }
    state().autocache = autocache;
    loadNext();
}

bool AdMediation::isAutocacheEnabled(AdType type) {
    return containsAdType(type, AdType::interstitial) && state().autocache;
}

void AdMediation::setInterstitialDelegate(std::weak_ptr<AdInterstitialDelegate> delegate) {
    state().delegate = std::move(delegate);
}

bool AdMediation::isValidAppKey(std::string_view key) {
    return key.size() == 48 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void AdMediation::initialize(std::string appKey, AdType types) {
    auto& s = state();
    if (s.initialized) {
        return;
    }
    s.initialized = true;
    s.types = types;
    if (!isValidAppKey(appKey)) {
        std::fprintf(stderr, "ads: the application key is not 48 lowercase hexadecimal digits; "
                             "no ads will be shown\n");
        return;
    }
    s.keyAccepted = true;
    loadNext();
}

bool AdMediation::isInitialized() {
    return state().initialized;
}

bool AdMediation::isReady(AdType type) {
    return type == AdType::interstitial && state().ready != nullptr;
}

bool AdMediation::isShowing() {
    return !state().onScreen.expired();
}

bool AdMediation::show(std::shared_ptr<UIViewController> over, AdType type) {
    auto& s = state();
    if (type != AdType::interstitial || !s.ready || isShowing() || !over ||
        over->presentedViewController()) {
        return false;
    }
    std::uint64_t generation = s.generation;
    auto controller = std::make_shared<AdInterstitialViewController>(
        std::move(s.ready), [generation] { interstitialDismissed(generation); });
    s.ready.reset();
    s.onScreen = controller;
    if (auto delegate = s.delegate.lock()) {
        delegate->interstitialWillPresent();
    }
    over->presentViewController(controller, true);
    if (over->presentedViewController() != controller) {
        s.onScreen.reset(); // the platform refused it
        return false;
    }
    return true;
}

void AdMediation::setFillDelay(double seconds) {
    state().fillDelay = std::max(0.0, seconds);
}

double AdMediation::fillDelay() {
    return state().fillDelay;
}

void AdMediation::setReadyForTesting(AdType type, bool ready) {
    if (type != AdType::interstitial) {
        return;
    }
    auto& s = state();
    if (!ready) {
        s.ready.reset();
        return;
    }
    if (s.ready) {
        return;
    }
    auto ads = HouseAd::loadList();
    if (ads.empty()) {
        return;
    }
    HouseAd ad = ads[s.nextAd++ % ads.size()];
    ad.decode();
    s.ready = std::make_shared<const HouseAd>(std::move(ad));
}

void AdMediation::waitForBackgroundLoads() {
    BackgroundQueue::shared().waitUntilIdle();
}

void AdMediation::resetForTesting() {
    waitForBackgroundLoads();
    auto& s = state();
    std::uint64_t generation = s.generation + 1;
    s = MediationState{};
    s.generation = generation;
}
