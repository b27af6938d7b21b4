#pragma once

#include <map>
#include <memory>
#include <string>

class UIApplication;
class UIWindow;

// The application's delegate: created by name by UIApplicationMain and kept by the application.
class UIApplicationDelegate {
public:
    using LaunchOptions = std::map<std::string, std::string>;

    virtual ~UIApplicationDelegate() = default;

    // application:didFinishLaunchingWithOptions:, once, before the event loop starts. The
    // delegate creates its window here.
    virtual bool didFinishLaunchingWithOptions(UIApplication& application,
                                               const LaunchOptions& options) {
        (void)application, (void)options;
        return true;
    }

    // The delegate's window, which the platform may read and set.
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<UIWindow> window) { (void)window; }
};
