#include "platform/uikit/UIApplication.h"

#include "platform/foundation/NSURL.h"
#include "platform/foundation/URLOpener.h"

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
