#include "platform/uikit/UIApplication.h"

#include "platform/foundation/NSURL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/uikit/ApplicationRunLoopDriver.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/UIWindowScene.h"

namespace {

std::map<std::string, UIApplication::DelegateFactory, std::less<>>& delegateClasses() {
    static std::map<std::string, UIApplication::DelegateFactory, std::less<>> classes;
    return classes;
}

std::shared_ptr<ApplicationRunLoopDriver>& sharedDriver() {
    static std::shared_ptr<ApplicationRunLoopDriver> driver;
    return driver;
}

} // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
    // The constructor is not public: one application per process.
    struct Application : UIApplication {};
    static const std::shared_ptr<UIApplication> application = std::make_shared<Application>();
    return application;
}

bool UIApplication::canOpenURL(const NSURL& url) const {
    return URLOpener::shared().canOpenURL(url);
}

bool UIApplication::openURL(const NSURL& url) {
    return URLOpener::shared().openURL(url);
}

void UIApplication::tearDown() {
    keyWindow_.reset();
    auto delegate = std::move(delegate_);
    delegate.reset();
}

std::shared_ptr<UIWindowScene> UIApplication::mainScene() {
    if (!scene_) {
        scene_ = std::make_shared<UIWindowScene>(UIScreen::mainScreen());
    }
    return scene_;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() {
    return scene_ ? scene_->windows() : std::vector<std::shared_ptr<UIWindow>>{};
}

void UIApplication::registerDelegateClass(std::string name, DelegateFactory factory) {
    delegateClasses()[std::move(name)] = std::move(factory);
}

std::shared_ptr<UIApplicationDelegate> UIApplication::makeDelegate(std::string_view name) {
    auto& classes = delegateClasses();
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second();
}

void UIApplication::setRunLoopDriver(std::shared_ptr<ApplicationRunLoopDriver> driver) {
    sharedDriver() = std::move(driver);
}

std::shared_ptr<ApplicationRunLoopDriver> UIApplication::runLoopDriver() {
    return sharedDriver();
}
