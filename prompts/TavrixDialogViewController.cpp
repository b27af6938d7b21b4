#include "prompts/TavrixDialogViewController.h"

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

namespace {

std::shared_ptr<UIImage> mascot() {
    auto image = UIImage::imageNamed("MascotPointer");
    if (!image) {
        fatalError("The image asset MascotPointer is missing");
    }
    return image;
}

bool companionInstalled() {
    auto url = NSURL::URLWithString(TavrixDialogViewController::companionURL);
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

} // namespace

bool TavrixDialogViewController::showIfNeeded() {
    if (companionInstalled()) {
        return false;
    }
    if (AppStats::shared().correctCount() < minimumCorrectCount) {
        return false;
    }
    if (NSDate::now().timeIntervalSinceDate(AppDialogs::shared()->tavrixDate()) < minimumInterval) {
        return false;
    }
    auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<TavrixDialogViewController>());
    mainNavigationHost().rootNavigationController()->presentViewController(navigation, true);
    return true;
}

TavrixDialogViewController::TavrixDialogViewController()
    : DialogViewController(mascot(), "Билеты и экзамен ПДД",
                           "Разберитесь с нюансами правил и не платите штрафы.\n\nУстановите "
                           "наше бесплатное приложение!",
                           "Загрузить бесплатно") {
    navigationItem().setBackButtonTitle("Билеты и экзамен ПДД");
}

void TavrixDialogViewController::viewWillAppear(bool animated) {
    DialogViewController::viewWillAppear(animated);
    auto& dialogs = *AppDialogs::shared();
    dialogs.setTavrixDate(dialogs.tavrixDate() == NSDate::distantPast() ? NSDate::now()
                                                                        : NSDate::distantFuture());
    AppMetrics::shared().reportTavrixTip("show");
}

void TavrixDialogViewController::buttonTap(UIView*) {
    AppDialogs::shared()->setTavrixDate(NSDate::distantFuture());
    AppMetrics::shared().reportTavrixTip("store");
    // The sheet goes over the root navigation controller once it is free again.
    dismissViewControllerAnimated(true, [] {
        auto store = AppStore::shared();
        store->productPresentationCompletion = [] {
            if (companionInstalled()) {
                AppMetrics::shared().reportTavrixTip("install");
            }
        };
        mainNavigationHost().rootNavigationController()->presentViewController(
            store->tavrixProductViewController, true);
    });
}
