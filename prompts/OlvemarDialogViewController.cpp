#include "prompts/OlvemarDialogViewController.h"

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
    auto image = UIImage::imageNamed("MascotBookHand");
    if (!image) {
        fatalError("The image asset MascotBookHand is missing");
    }
    return image;
}

bool companionInstalled() {
    auto url = NSURL::URLWithString(OlvemarDialogViewController::companionURL);
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

} // namespace

bool OlvemarDialogViewController::showIfNeeded() {
    if (companionInstalled()) {
        return false;
    }
    if (AppStats::shared().correctCount() < minimumCorrectCount) {
        return false;
    }
    if (NSDate::now().timeIntervalSinceDate(AppDialogs::shared()->olvemarDate()) <
        minimumInterval) {
        return false;
    }
    auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<OlvemarDialogViewController>());
    mainNavigationHost().rootNavigationController()->presentViewController(navigation, true);
    return true;
}

OlvemarDialogViewController::OlvemarDialogViewController()
    : DialogViewController(mascot(), "Загрузите справочник ПДД",
                           "Наше бесплатное приложение пригодится каждому водителю.\n\nЗнай свои "
                           "права и обязанности, держи всегда под рукой!",
                           "Загрузить бесплатно") {
    navigationItem().setBackButtonTitle("Справочник ПДД");
}

void OlvemarDialogViewController::viewWillAppear(bool animated) {
    DialogViewController::viewWillAppear(animated);
    auto& dialogs = *AppDialogs::shared();
    dialogs.setOlvemarDate(
        dialogs.olvemarDate() == NSDate::distantPast() ? NSDate::now() : NSDate::distantFuture());
    AppMetrics::shared().reportOlvemarTip("show");
}

void OlvemarDialogViewController::buttonTap(UIView*) {
    AppDialogs::shared()->setOlvemarDate(NSDate::distantFuture());
    AppMetrics::shared().reportOlvemarTip("store");
    // The sheet goes over the root navigation controller once it is free again.
    dismissViewControllerAnimated(true, [] {
        auto store = AppStore::shared();
        store->productPresentationCompletion = [] {
            if (companionInstalled()) {
                AppMetrics::shared().reportOlvemarTip("install");
            }
        };
        mainNavigationHost().rootNavigationController()->presentViewController(
            store->olvemarProductViewController, true);
    });
}
