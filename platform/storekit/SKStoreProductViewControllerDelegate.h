#pragma once

class SKStoreProductViewController;

// Hears that the user closed a product page. The sheet dismisses itself; the delegate need not.
class SKStoreProductViewControllerDelegate {
public:
    virtual ~SKStoreProductViewControllerDelegate() = default;
    // Once per showing, after the sheet has left the screen.
    virtual void productViewControllerDidFinish(SKStoreProductViewController& controller) {
        (void)controller;
    }
};
