#pragma once

// Hears of interstitials on the main thread. Every call is optional.
class AdInterstitialDelegate {
public:
    virtual ~AdInterstitialDelegate() = default;

    // An interstitial is ready to show; `isPrecache` is false for the ads of this stand-in.
    virtual void interstitialDidLoad(bool isPrecache) { (void)isPrecache; }
    virtual void interstitialDidFailToLoad() {}
    // Just before an interstitial is presented.
    virtual void interstitialWillPresent() {}
    // After the interstitial's dismissal animation has ended.
    virtual void interstitialDidDismiss() {}
};
