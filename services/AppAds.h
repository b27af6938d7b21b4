#pragma once

#include "platform/ads/AdInterstitialDelegate.h"

#include <cstdint>
#include <memory>

// Paces interstitials by the number of answered questions: when a quiz is left, one is shown
// once enough answers have been recorded since the last one was dismissed (fewer for learners
// who already know many signs). The ad service's interstitial delegate. Main thread only.
class AppAds final : public AdInterstitialDelegate, public std::enable_shared_from_this<AppAds> {
public:
    static constexpr std::int64_t threshold = 40;
    static constexpr std::int64_t reducedThreshold = 20;
    static constexpr std::int64_t reducedThresholdCorrectCount = 40;

    static std::shared_ptr<AppAds> shared();

    // Answers recorded since launch or since the last dismissed interstitial.
    std::int64_t questionsCounter = 0;

    void showInterstitialIfNeeded();
    void handleInterstitialDismissed();

    void interstitialDidDismiss() override { handleInterstitialDismissed(); }
};
