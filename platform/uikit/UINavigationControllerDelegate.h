#pragma once

class UINavigationController;
class UIViewController;

// Hears of the navigation controller's transitions. Both calls are optional.
class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;

    // Before a screen comes to the top (at the start of the transition).
    virtual void willShowViewController(UINavigationController& navigationController,
                                        UIViewController& viewController, bool animated) {
        (void)navigationController, (void)viewController, (void)animated;
    }
    // After every completed transition to a new top screen, and when the controller first
    // shows its top screen. During a push, pop or set the controller's transitionCoordinator()
    // names the screen being left; at the first showing it has none.
    virtual void didShowViewController(UINavigationController& navigationController,
                                       UIViewController& viewController, bool animated) {
        (void)navigationController, (void)viewController, (void)animated;
    }
};
