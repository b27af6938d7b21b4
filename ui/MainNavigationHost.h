#pragma once

#include <memory>

class UINavigationController;

// What the application delegate offers the layers below the shell: the root navigation
// controller over which dialogs, store sheets and interstitials are presented. The shell's
// `AppDelegate` implements it; `appDelegateShared` there is the typed accessor.
class MainNavigationHost {
public:
    virtual ~MainNavigationHost() = default;
    virtual std::shared_ptr<UINavigationController> rootNavigationController() const = 0;
};

// The shared application's delegate as a host. Stops the program with a fatal error when the
// application has no delegate or one that is not a host: after launch that cannot happen.
MainNavigationHost& mainNavigationHost();
