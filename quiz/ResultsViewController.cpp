#include "quiz/ResultsViewController.h"

#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "ui/AppColors.h"

ResultsViewController::ResultsViewController()
    : UIViewController("ResultsViewController", nullptr) {
    setTitle("Результаты");
    navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::never);
    navigationItem().setBackButtonTitle("Результаты");
    navigationItem().setBackButtonDisplayMode(UINavigationItem::BackButtonDisplayMode::generic);
    auto closeItem = std::make_shared<UIBarButtonItem>(
        UIImage::systemImageNamed("xmark"), UIBarButtonItemStyle::plain,
        UIBarButtonItem::targetAction(this, &ResultsViewController::closeBarButtonTap));
    closeItem->setAccessibilityIdentifier("closeBarButton");
    navigationItem().setRightBarButtonItem(closeItem);
}

ResultsViewController::~ResultsViewController() = default;

std::vector<NibOutlet> ResultsViewController::nibOutlets() {
    auto outlets = UIViewController::nibOutlets();
    outlets.push_back(outlet("resultImageView", resultImageView_));
    outlets.push_back(outlet("borderImageView", borderImageView_));
    outlets.push_back(outlet("textLabel", textLabel_));
    outlets.push_back(outlet("subtitleLabel", subtitleLabel_));
    outlets.push_back(outlet("showAnswersButton", showAnswersButton_));
    outlets.push_back(outlet("retryButton", retryButton_));
    outlets.push_back(outlet("closeButton", closeButton_));
    return outlets;
}

std::vector<NibAction> ResultsViewController::nibActions() {
    return {action("showAnswersButtonTap", this, &ResultsViewController::showAnswersButtonTap),
            action("retryButtonTap", this, &ResultsViewController::retryButtonTap),
            action("closeButtonTap", this, &ResultsViewController::closeButtonTap)};
}

void ResultsViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    for (const auto& weakButton : {showAnswersButton_, retryButton_, closeButton_}) {
        if (auto button = weakButton.lock()) {
            button->layer().setCornerRadius(12);
            button->setClipsToBounds(true);
            button->layer().setCornerCurve(kCACornerCurveContinuous);
        }
    }
}

void ResultsViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    reloadData();
}

void ResultsViewController::reloadData() {
    if (auto imageView = resultImageView_.lock()) {
        imageView->setImage(resultsImage_ ? UIImage::imageNamed(resultsImageName(*resultsImage_))
                                          : nullptr);
    }
    if (auto border = borderImageView_.lock(); border && resultsImage_) {
        border->setTintColor(resultsImageIsGood(*resultsImage_) ? appGreenColor() : appRedColor());
    }
    if (auto label = textLabel_.lock()) {
        label->setText(text_.value_or(""));
    }
    if (auto label = subtitleLabel_.lock()) {
        label->setText(subtitle_.value_or(""));
    }
    if (auto button = retryButton_.lock()) {
        button->setHidden(retry_ == nullptr);
    }
}

std::shared_ptr<UINavigationController>
ResultsViewController::navigationControllerShowingThis() const {
    auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().empty() ||
        navigation->viewControllers().back().get() != this) {
        return nullptr;
    }
    return navigation;
}

bool ResultsViewController::quizBelowCanBeEdited(const UINavigationController& navigation) const {
    const auto& stack = navigation.viewControllers();
    if (stack.size() < 3 || stack.back().get() != this) {
        return false;
    }
    const UIViewController* below = stack[stack.size() - 2].get();
    return screenClassOf(below) == ScreenClass::quiz ||
           directBaseScreenClassOf(below) == ScreenClass::quiz;
}

void ResultsViewController::showAnswersButtonTap() {
    if (auto navigation = navigationControllerShowingThis()) {
        navigation->popViewControllerAnimated(true);
    }
}

void ResultsViewController::retryButtonTap() {
    auto navigation = navigationControllerShowingThis();
    if (!navigation) {
        return;
    }
    // The stack drops the finished quiz, which owns this screen: keep it alive to the end.
    auto keepAlive = sharedFromThis();
    if (retry_ && quizBelowCanBeEdited(*navigation)) {
        auto stack = navigation->viewControllers();
        stack[stack.size() - 2] = std::move(retry_);
        retry_.reset();
        navigation->setViewControllers(std::move(stack), false);
    }
    navigation->popViewControllerAnimated(true);
}

void ResultsViewController::closeButtonTap() {
    close();
}

void ResultsViewController::closeBarButtonTap() {
    close();
}

void ResultsViewController::close() {
    auto navigation = navigationControllerShowingThis();
    if (!navigation) {
        return;
    }
    auto keepAlive = sharedFromThis();
    if (quizBelowCanBeEdited(*navigation)) {
        auto stack = navigation->viewControllers();
        stack.erase(stack.end() - 2);
        navigation->setViewControllers(std::move(stack), false);
    }
    navigation->popViewControllerAnimated(true);
}
