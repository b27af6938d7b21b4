#pragma once

#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIResponder.h"
#include "ui/MainNavigationHost.h"

#include <memory>

class MainNavigationController;

// The application delegate: it owns the root navigation controller from its creation and, when
// launching finishes, loads the store pages, activates analytics and shows the window.
class AppDelegate final : public UIResponder,
                          public UIApplicationDelegate,
                          public MainNavigationHost {
public:
    // The class name UIApplicationMain is given.
    static constexpr const char* className = "AppDelegate";
    // Registers the class under its name (the program and tests call it before launching).
    static void registerClass();

    AppDelegate();

    bool didFinishLaunchingWithOptions(UIApplication& application,
                                       const LaunchOptions& options) override;
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

    std::shared_ptr<UINavigationController> rootNavigationController() const override;

    const std::shared_ptr<MainNavigationController> mainNavigationController;

private:
    std::shared_ptr<UIWindow> window_;
};

// The shared application's delegate. A missing delegate, or one of another class, is a fatal
// error.
const std::shared_ptr<AppDelegate>& appDelegateShared();
