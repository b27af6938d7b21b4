#pragma once

#include "platform/uikit/UINavigationControllerDelegate.h"

#include <memory>

// Decides, after each completed navigation of the root navigation controller, what comes on top
// of it; once the main menu first stands on screen, it starts the ad service. Main thread only.
class AppDialogs final : public UINavigationControllerDelegate,
                         public std::enable_shared_from_this<AppDialogs> {
public:
    static constexpr double adsActivationDelay = 0.3;

    static std::shared_ptr<AppDialogs> shared();

    void didShowViewController(UINavigationController& navigationController,
                               UIViewController& viewController, bool animated) override;

    // Starts the ad service: interstitial caching, the pacing delegate, then the start itself.
    void activateAds();
};
