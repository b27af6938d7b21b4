#include "platform/ads/AdInterstitialViewController.h"

#include "platform/ads/HouseAd.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <string>

namespace {

constexpr CGFloat badgeSide = 34;
const UIColor badgeColor = UIColor::colorWithWhite(0, 0.5);

} // namespace

AdInterstitialViewController::AdInterstitialViewController(std::shared_ptr<const HouseAd> ad,
                                                           std::function<void()> onDismissed)
    : ad_(std::move(ad))
    , onDismissed_(std::move(onDismissed)) {
    setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
}

AdInterstitialViewController::~AdInterstitialViewController() {
    if (timer_) {
        timer_->invalidate();
    }
}

void AdInterstitialViewController::loadView() {
    auto root = std::make_shared<UIView>();
    root->setBackgroundColor(ad_->background);

    pictureView_ = std::make_shared<UIImageView>();
    pictureView_->setContentMode(UIViewContentMode::scaleAspectFit);
    if (ad_->picture) {
        pictureView_->setImage(
            std::make_shared<UIImage>(ad_->picture, UIImageRenderingMode::alwaysOriginal, false));
    }
    pictureView_->setUserInteractionEnabled(false);
    root->addSubview(pictureView_);

    pictureButton_ = UIButton::buttonWithType(UIButtonType::custom);
    pictureButton_->setAccessibilityIdentifier("adPicture");
    std::weak_ptr<UIViewController> weakSelf = sharedFromThis();
    pictureButton_->addTarget(
        std::weak_ptr<void>(),
        [weakSelf](UIControl&) {
            if (auto self =
                    std::static_pointer_cast<AdInterstitialViewController>(weakSelf.lock())) {
                self->openLink();
            }
        },
        UIControlEventTouchUpInside);
    root->addSubview(pictureButton_);

    markLabel_ = std::make_shared<UILabel>();
    markLabel_->setText("Реклама");
    markLabel_->setFont(UIFont::systemFontOfSize(12, UIFontWeightSemibold));
    markLabel_->setTextColor(UIColor::whiteColor());
    markLabel_->setTextAlignment(NSTextAlignment::center);
    markLabel_->setBackgroundColor(badgeColor);
    markLabel_->setClipsToBounds(true);
    markLabel_->layer().setCornerRadius(6);
    root->addSubview(markLabel_);

    countdownLabel_ = std::make_shared<UILabel>();
    countdownLabel_->setAccessibilityIdentifier("adCountdown");
    countdownLabel_->setFont(UIFont::systemFontOfSize(15, UIFontWeightBold));
    countdownLabel_->setTextColor(UIColor::whiteColor());
    countdownLabel_->setTextAlignment(NSTextAlignment::center);
    countdownLabel_->setBackgroundColor(badgeColor);
    countdownLabel_->setClipsToBounds(true);
    countdownLabel_->layer().setCornerRadius(badgeSide / 2);
    root->addSubview(countdownLabel_);

    closeButton_ = UIButton::buttonWithType(UIButtonType::custom);
    closeButton_->setAccessibilityIdentifier("adCloseButton");
    closeButton_->setImage(UIImage::systemImageNamed("xmark"), UIControlStateNormal);
    closeButton_->setTintColor(UIColor::whiteColor());
    closeButton_->setBackgroundColor(badgeColor);
    closeButton_->layer().setCornerRadius(badgeSide / 2);
    closeButton_->addTarget(
        std::weak_ptr<void>(),
        [weakSelf](UIControl&) {
            if (auto self =
                    std::static_pointer_cast<AdInterstitialViewController>(weakSelf.lock())) {
                self->close();
            }
        },
        UIControlEventTouchUpInside);
    root->addSubview(closeButton_);

    setView(root);
    updateCountdown();
}

void AdInterstitialViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    auto& root = view();
    CGRect bounds = root->bounds();
    UIEdgeInsets safe = root->safeAreaInsets();
    CGRect content = UIEdgeInsetsInsetRect(bounds, safe);
    pictureView_->setFrame(content);
    pictureButton_->setFrame(content);
    CGFloat top = content.origin.y + 16;
    CGSize mark = markLabel_->sizeThatFits({200, 30});
    markLabel_->setFrame(
        CGRectMake(content.origin.x + 16, top + (badgeSide - 22) / 2, mark.width + 16, 22));
    CGRect badge = CGRectMake(CGRectGetMaxX(content) - 16 - badgeSide, top, badgeSide, badgeSide);
    countdownLabel_->setFrame(badge);
    closeButton_->setFrame(badge);
}

void AdInterstitialViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (timer_ || secondsLeft_ == 0) {
        return;
    }
    std::weak_ptr<UIViewController> weakSelf = sharedFromThis();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(1, true, [weakSelf](NSTimer& timer) {
        if (auto self = std::static_pointer_cast<AdInterstitialViewController>(weakSelf.lock())) {
            self->tick();
        } else {
            timer.invalidate();
        }
    });
}

void AdInterstitialViewController::tick() {
    if (secondsLeft_ > 0) {
        --secondsLeft_;
    }
    if (secondsLeft_ == 0 && timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    updateCountdown();
}

void AdInterstitialViewController::updateCountdown() {
    if (!countdownLabel_) {
        return;
    }
    countdownLabel_->setText(std::to_string(secondsLeft_));
    countdownLabel_->setHidden(secondsLeft_ == 0);
    closeButton_->setHidden(secondsLeft_ != 0);
}

void AdInterstitialViewController::close() {
    if (secondsLeft_ == 0 && !isBeingDismissed() && presentingViewController()) {
        dismissViewControllerAnimated(true);
    }
}

void AdInterstitialViewController::openLink() {
    auto url = NSURL::URLWithString(ad_->link);
    if (url && URLOpener::shared().canOpenURL(*url)) {
        UIApplication::sharedApplication()->openURL(*url);
    }
}

void AdInterstitialViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (!isBeingDismissed()) {
        return;
    }
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    // Heard once the presentation has been taken down, so that the presenter is free again.
    if (auto onDismissed = std::move(onDismissed_)) {
        onDismissed_ = nullptr;
        DispatchQueue::main().async(std::move(onDismissed));
    }
}
