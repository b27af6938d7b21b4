#include "prompts/ReviewDialogViewController.h"

#include "catalogue/AppStats.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSDate.h"
#include "platform/storekit/SKStoreReviewController.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "prompts/AppDialogs.h"
#include "services/AppMetrics.h"
#include "ui/MainNavigationHost.h"

namespace {

std::shared_ptr<UIImage> mascot() {
    auto image = UIImage::imageNamed("MascotStar");
    if (!image) {
        fatalError("The image asset MascotStar is missing");
    }
    return image;
}

} // namespace

bool ReviewDialogViewController::showIfNeeded() {
    if (AppStats::shared().correctCount() < minimumCorrectCount) {
        return false;
    }
    if (NSDate::now().timeIntervalSinceDate(AppDialogs::shared()->reviewDate()) < minimumInterval) {
        return false;
    }
    auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<ReviewDialogViewController>());
    mainNavigationHost().rootNavigationController()->presentViewController(navigation, true);
    return true;
}

std::string ReviewDialogViewController::largeTitleForCorrectCount(std::int64_t correctCount) {
    return std::to_string(correctCount / 10 * 10) + " вопросов пройдено";
}

ReviewDialogViewController::ReviewDialogViewController()
    : DialogViewController(
          mascot(), largeTitleForCorrectCount(AppStats::shared().correctCount()),
          "Понравилось наше приложение? Мы будем благодарны за отзыв.\n\nУспехов в дальнейшей "
          "тренировке!",
          "Оставить отзыв") {
    navigationItem().setBackButtonTitle("Оставьте отзыв");
}

void ReviewDialogViewController::viewWillAppear(bool animated) {
    DialogViewController::viewWillAppear(animated);
    auto& dialogs = *AppDialogs::shared();
    dialogs.setReviewDate(dialogs.reviewDate() == NSDate::distantPast() ? NSDate::now()
                                                                        : NSDate::distantFuture());
    AppMetrics::shared().reportReview("show");
}

void ReviewDialogViewController::buttonTap(UIView*) {
    AppDialogs::shared()->setReviewDate(NSDate::distantFuture());
    auto window = std::dynamic_pointer_cast<UIWindow>(view()->window());
    auto scene = window ? window->windowScene() : nullptr;
    if (window && scene) {
        AppMetrics::shared().reportReview("write");
        SKStoreReviewController::requestReviewInScene(scene);
    }
    dismissViewControllerAnimated(true);
}
