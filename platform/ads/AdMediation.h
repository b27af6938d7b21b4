#pragma once

#include "platform/ads/AdInterstitialDelegate.h"
#include "platform/ads/AdType.h"

#include <memory>
#include <string>
#include <string_view>

class UIViewController;

// The ad-mediation service, without a network: its interstitials are the application's own
// house ads (HouseAd), shown full-window. Main thread only.
//
// After initialize with a valid key and with automatic caching on, the next interstitial is
// decoded off the main thread and becomes ready `fillDelay` seconds after decoding; the same
// happens after each dismissal. Only the first initialize counts.
class AdMediation {
public:
    static constexpr double defaultFillDelay = 0.5;

    static void setAutocache(bool autocache, AdType types);
    static bool isAutocacheEnabled(AdType type);
    // Held weakly.
    static void setInterstitialDelegate(std::weak_ptr<AdInterstitialDelegate> delegate);
    // A key that is not 48 lowercase hexadecimal digits is reported in one line on stderr, and
    // no ad is ever loaded.
    static void initialize(std::string appKey, AdType types);
    static bool isInitialized();
    static bool isValidAppKey(std::string_view key);

    static bool isReady(AdType type);
    // Presents the ready interstitial over `over`. False, doing nothing, when none is ready,
    // one is already on screen, or `over` is already presenting something.
    static bool show(std::shared_ptr<UIViewController> over, AdType type);
    static bool isShowing();

    // Test controls.
    static void setFillDelay(double seconds);
    static double fillDelay();
    // Makes an interstitial ready at once (decoded on the calling thread), or drops the ready
    // one.
    static void setReadyForTesting(AdType type, bool ready);
    // Blocks until every decoding job has handed its result to the main queue.
    static void waitForBackgroundLoads();
    // Forgets everything: not initialized, no delegate, nothing ready, default fill delay.
    static void resetForTesting();
};
