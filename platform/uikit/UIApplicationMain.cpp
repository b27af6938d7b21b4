#include "platform/uikit/UIApplicationMain.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/ApplicationRunLoopDriver.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"

#include <string>
#include <string_view>

int UIApplicationMain(int argc, char** argv, const char* principalClassName,
                      const char* delegateClassName) {
    if (principalClassName && std::string_view(principalClassName) != "UIApplication") {
        fatalError(std::string("Unknown application class ") + principalClassName);
    }
    auto driver = UIApplication::runLoopDriver();
    if (!driver) {
        fatalError("UIApplicationMain needs a window back end; none is registered");
    }
    auto application = UIApplication::sharedApplication();
    if (!delegateClassName) {
        fatalError("UIApplicationMain needs an application delegate class");
    }
    auto delegate = UIApplication::makeDelegate(delegateClassName);
    if (!delegate) {
        fatalError(std::string("Unknown application delegate class ") + delegateClassName);
    }
    application->setDelegate(delegate);
    if (!driver->prepare(argc, argv)) {
        return 1;
    }
    delegate->didFinishLaunchingWithOptions(*application, {});
    return driver->run();
}
