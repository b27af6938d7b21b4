#pragma once

#include "platform/foundation/NSDate.h"
#include "platform/uikit/UINavigationControllerDelegate.h"

#include <memory>
#include <optional>
#include <string_view>

class NSUserDefaults;

// Decides, after each completed navigation of the root navigation controller, what comes on top
// of it: a prompt dialog after a practice quiz's results, an interstitial after a quiz is left,
// and, when the main menu is shown without a transition, the start of the ad service. It also
// keeps the three prompt dates. Main thread only.
//
// A prompt date is the distant past while the prompt was never shown, the moment of its first
// showing after that, and the distant future once it is finished.
class AppDialogs final : public UINavigationControllerDelegate,
                         public std::enable_shared_from_this<AppDialogs> {
public:
    static constexpr double adsActivationDelay = 0.3;
    static constexpr std::string_view reviewDateKey = "reviewDate";
    static constexpr std::string_view tavrixDateKey = "tavrixTipDate";
    static constexpr std::string_view olvemarDateKey = "olvemarTipDate";

    static std::shared_ptr<AppDialogs> shared();

    // Over the standard user defaults.
    AppDialogs();
    explicit AppDialogs(std::shared_ptr<NSUserDefaults> userDefaults);

    const std::shared_ptr<NSUserDefaults>& userDefaults() const { return userDefaults_; }

    // Read from the user defaults on first use and kept; a missing key or a value that is not a
    // date reads as the distant past, and nothing is written back. Each assignment is written
    // at once.
    NSDate reviewDate() const;
    void setReviewDate(NSDate date);
    NSDate tavrixDate() const;
    void setTavrixDate(NSDate date);
    NSDate olvemarDate() const;
    void setOlvemarDate(NSDate date);

    void didShowViewController(UINavigationController& navigationController,
                               UIViewController& viewController, bool animated) override;

    // Starts the ad service: interstitial caching, the pacing delegate, then the start itself.
    void activateAds();

private:
    NSDate readDate(std::optional<NSDate>& field, std::string_view key) const;
    void writeDate(std::optional<NSDate>& field, std::string_view key, NSDate date);

    const std::shared_ptr<NSUserDefaults> userDefaults_;
    mutable std::optional<NSDate> reviewDate_;
    mutable std::optional<NSDate> olvemarDate_;
    mutable std::optional<NSDate> tavrixDate_;
};
