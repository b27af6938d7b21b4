#include "prompts/CompanionDialogViewController.h"

#include "catalogue/AppStats.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"
#include "prompts/AppDialogs.h"
#include "prompts/AppStore.h"
#include "services/AppMetrics.h"
#include "ui/MainNavigationHost.h"

#include <string>

namespace {

std::shared_ptr<UIImage> mascot(const char* name) {
    auto image = UIImage::imageNamed(name);
    if (!image) {
        fatalError("The image asset " + std::string(name) + " is missing");
    }
    return image;
}

bool installed(const CompanionDialogViewController::Companion& companion) {
    auto url = NSURL::URLWithString(companion.url);
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

} // namespace

CompanionDialogViewController::CompanionDialogViewController(const Companion& companion)
    : DialogViewController(mascot(companion.mascot), companion.largeTitle, companion.text,
                           companion.buttonTitle)
    , companion_(companion) {
    navigationItem().setBackButtonTitle(companion.backButtonTitle);
}

bool CompanionDialogViewController::isDue(const Companion& companion) {
    if (installed(companion)) {
        return false;
    }
    if (AppStats::shared().correctCount() < companion.minimumCorrectCount) {
        return false;
    }
    NSDate shown = (AppDialogs::shared().get()->*companion.date)();
    return NSDate::now().timeIntervalSinceDate(shown) >= companion.minimumInterval;
}

void CompanionDialogViewController::present(std::shared_ptr<CompanionDialogViewController> dialog) {
    auto navigation = std::make_shared<UINavigationController>(std::move(dialog));
    mainNavigationHost().rootNavigationController()->presentViewController(navigation, true);
}

void CompanionDialogViewController::viewWillAppear(bool animated) {
    DialogViewController::viewWillAppear(animated);
    // The first showing starts the interval; a second one is the last.
    AppDialogs& dialogs = *AppDialogs::shared();
    (dialogs.*companion_.setDate)((dialogs.*companion_.date)() == NSDate::distantPast()
                                      ? NSDate::now()
                                      : NSDate::distantFuture());
    (AppMetrics::shared().*companion_.reportTip)("show");
}

void CompanionDialogViewController::buttonTap(UIView*) {
    (AppDialogs::shared().get()->*companion_.setDate)(NSDate::distantFuture());
    (AppMetrics::shared().*companion_.reportTip)("store");
    // The sheet goes over the root navigation controller once it is free again.
    const Companion& companion = companion_;
    dismissViewControllerAnimated(true, [&companion] {
        auto store = AppStore::shared();
        store->productPresentationCompletion = [&companion] {
            if (installed(companion)) {
                (AppMetrics::shared().*companion.reportTip)("install");
            }
        };
        mainNavigationHost().rootNavigationController()->presentViewController(
            (*store).*companion.productViewController, true);
    });
}
