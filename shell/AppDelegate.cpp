#include "shell/AppDelegate.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "prompts/AppStore.h"
#include "services/AppMetrics.h"
#include "shell/MainNavigationController.h"

void AppDelegate::registerClass() {
    UIApplication::registerDelegateClass<AppDelegate>(className);
}

AppDelegate::AppDelegate()
    : mainNavigationController(std::make_shared<MainNavigationController>()) {
}

bool AppDelegate::didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) {
    AppStore::shared()->loadProductPages();
    AppMetrics::shared().activateAnalytics();
    window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setRootViewController(mainNavigationController);
    window_->makeKeyAndVisible();
    return true;
}

std::shared_ptr<UINavigationController> AppDelegate::rootNavigationController() const {
    return mainNavigationController;
}

const std::shared_ptr<AppDelegate>& appDelegateShared() {
    static std::shared_ptr<AppDelegate> shared;
    // A process has one delegate; tests that launch the application again get theirs.
    const auto& current = UIApplication::sharedApplication()->delegate();
    if (!shared || shared != current) {
        auto delegate = std::dynamic_pointer_cast<AppDelegate>(current);
        if (!delegate) {
            fatalError("The application delegate is not an AppDelegate");
        }
        shared = std::move(delegate);
    }
    return shared;
}
