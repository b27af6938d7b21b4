#pragma once

#include <memory>

class NSURL;

// The running application. Main thread only.
class UIApplication {
public:
    static std::shared_ptr<UIApplication> sharedApplication();

    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;
    virtual ~UIApplication() = default;

    // Whether an installed program handles the URL's scheme (URLOpener::shared()).
    bool canOpenURL(const NSURL& url) const;
    // Hands the URL to the program that handles it, without waiting for it. False when it could
    // not be handed on.
    bool openURL(const NSURL& url);

protected:
    UIApplication() = default;
};
