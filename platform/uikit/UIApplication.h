#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NSURL;
class UIApplicationDelegate;
class ApplicationRunLoopDriver;
class UIWindow;
class UIWindowScene;

// The running application. Main thread only.
class UIApplication {
public:
    using DelegateFactory = std::function<std::shared_ptr<UIApplicationDelegate>()>;

    static std::shared_ptr<UIApplication> sharedApplication();

    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;
    virtual ~UIApplication() = default;

    // Whether an installed program handles the URL's scheme (URLOpener::shared()).
    bool canOpenURL(const NSURL& url) const;
    // Hands the URL to the program that handles it, without waiting for it. False when it could
    // not be handed on.
    bool openURL(const NSURL& url);

    // The delegate UIApplicationMain created; the application keeps it for the process.
    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The event loop has ended (the window was closed): the delegate, and with it the windows
    // and screens, go now, while everything they use still exists, rather than at exit.
    void tearDown();

    // The window that last became key and visible, while it exists.
    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<UIWindow>& window) { keyWindow_ = window; }
    // The application's one scene, made on first use over the main screen.
    std::shared_ptr<UIWindowScene> mainScene();
    // The windows of the scene.
    std::vector<std::shared_ptr<UIWindow>> windows();

    // Application delegate classes by name, for UIApplicationMain.
    static void registerDelegateClass(std::string name, DelegateFactory factory);
    template <class T> static void registerDelegateClass(std::string name) {
        registerDelegateClass(std::move(name), [] { return std::make_shared<T>(); });
    }
    // A new delegate of the class registered under `name`; null when none is.
    static std::shared_ptr<UIApplicationDelegate> makeDelegate(std::string_view name);

    // The window back end registers itself here before UIApplicationMain runs (uikit does not
    // know the back ends). Null: none; windows then stand on their own.
    static void setRunLoopDriver(std::shared_ptr<ApplicationRunLoopDriver> driver);
    static std::shared_ptr<ApplicationRunLoopDriver> runLoopDriver();

protected:
    UIApplication() = default;

private:
    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::weak_ptr<UIWindow> keyWindow_;
    std::shared_ptr<UIWindowScene> scene_;
};
