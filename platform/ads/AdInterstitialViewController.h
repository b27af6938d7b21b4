#pragma once

#include "platform/uikit/UIViewController.h"

#include <functional>
#include <memory>

class NSTimer;
class UIButton;
class UIImageView;
class UILabel;
struct HouseAd;

// A full-window house ad: the picture over its background colour, a small "Реклама" mark, and a
// countdown in the corner that turns into a close button after `closeDelay` seconds. A tap on
// the picture opens the ad's link when the desktop can open it. `onDismissed` runs after the
// dismissal animation.
class AdInterstitialViewController final : public UIViewController {
public:
    static constexpr int closeDelay = 5;

    AdInterstitialViewController(std::shared_ptr<const HouseAd> ad,
                                 std::function<void()> onDismissed);
    ~AdInterstitialViewController() override;

    const HouseAd& ad() const { return *ad_; }
    // Seconds left before the close button shows; 0 once it does.
    int secondsLeft() const { return secondsLeft_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void tick();
    void updateCountdown();
    void close();
    void openLink();

    std::shared_ptr<const HouseAd> ad_;
    std::function<void()> onDismissed_;
    int secondsLeft_ = closeDelay;
    std::shared_ptr<NSTimer> timer_;
    std::shared_ptr<UIButton> pictureButton_;
    std::shared_ptr<UIImageView> pictureView_;
    std::shared_ptr<UILabel> markLabel_;
    std::shared_ptr<UILabel> countdownLabel_;
    std::shared_ptr<UIButton> closeButton_;
};
