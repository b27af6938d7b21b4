#include "ui/MainNavigationHost.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"

MainNavigationHost& mainNavigationHost() {
    auto* host =
        dynamic_cast<MainNavigationHost*>(UIApplication::sharedApplication()->delegate().get());
    if (host == nullptr) {
        fatalError("The application delegate is not the app's delegate");
    }
    return *host;
}
