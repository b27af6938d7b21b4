#include "prompts/DialogViewController.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

DialogViewController::DialogViewController(std::shared_ptr<UIImage> image, std::string largeTitle,
                                           std::string text, std::string buttonTitle)
    // Every dialog has the base class's layout.
    : UIViewController("DialogViewController", &NSBundle::mainBundle())
    , image_(std::move(image))
    , largeTitle_(std::move(largeTitle))
    , text_(std::move(text))
    , buttonTitle_(std::move(buttonTitle)) {
    navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::never);
    navigationItem().setBackButtonDisplayMode(UINavigationItem::BackButtonDisplayMode::generic);
    // The screen owns its bar items, so the item never outlives its target.
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
        "Не сейчас", UIBarButtonItemStyle::plain,
        UIBarButtonItem::targetAction(this, &DialogViewController::closeBarButtonTap)));
}

std::vector<NibOutlet> DialogViewController::nibOutlets() {
    auto outlets = UIViewController::nibOutlets();
    outlets.push_back(outlet("imageView", imageView_));
    outlets.push_back(outlet("largeTitleLabel", largeTitleLabel_));
    outlets.push_back(outlet("textLabel", textLabel_));
    outlets.push_back(outlet("button", button_));
    return outlets;
}

std::vector<NibAction> DialogViewController::nibActions() {
    return {action("buttonTap", this, &DialogViewController::buttonTap)};
}

void DialogViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto imageView = this->imageView();
    auto largeTitleLabel = this->largeTitleLabel();
    auto textLabel = this->textLabel();
    auto button = this->button();
    if (!imageView || !largeTitleLabel || !textLabel || !button) {
        fatalError("DialogViewController.xml left an outlet unconnected");
    }

    imageView->setImage(image_);
    largeTitleLabel->setText(largeTitle_);
    largeTitleLabel->setFont(UIFont::systemFontOfSize(
        UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle).pointSize(),
        UIFontWeightBold));
    textLabel->setText(text_);
    button->setTitle(buttonTitle_, UIControlStateNormal);
    button->layer().setCornerRadius(12);
    button->layer().setCornerCurve(kCACornerCurveContinuous);
    button->setClipsToBounds(true);
}

void DialogViewController::buttonTap(UIView*) {
    fatalError("DialogViewController.buttonTap must be overridden");
}

void DialogViewController::closeBarButtonTap(UIBarButtonItem*) {
    dismissViewControllerAnimated(true);
}
