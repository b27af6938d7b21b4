#pragma once

#include "platform/foundation/NSURL.h"

#include <memory>

// Opens URLs in other programs; UIApplication's canOpenURL and openURL go through the shared
// instance. The program uses a DesktopURLOpener; tests install a FakeURLOpener.
class URLOpener {
public:
    virtual ~URLOpener() = default;

    // Whether some installed program handles the URL's scheme.
    virtual bool canOpenURL(const NSURL& url) = 0;
    // Hands the URL to its handler without waiting for it. False when it could not be handed on.
    virtual bool openURL(const NSURL& url) = 0;

    static URLOpener& shared();
    static void setShared(std::shared_ptr<URLOpener> opener); // null: back to the desktop's
};
